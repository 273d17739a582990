# Every target takes the sources of its own folder, so a new file needs no edit here.

# tessel_sources(<out-var> <dir> [EXCLUDE <regex>...]) collects .cpp/.c/.h below <dir>.
function(tessel_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.c ${dir}/*.h ${dir}/*.hpp)
  foreach(rx IN LISTS ARG_EXCLUDE)
    list(FILTER found EXCLUDE REGEX "${rx}")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# True when the list holds something that compiles.
function(tessel_has_code out)
  set(result FALSE)
  foreach(f IN LISTS ARGN)
    if(f MATCHES "\\.(cpp|c)$")
      set(result TRUE)
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# tessel_stand_in(<name> <dir> [SHARED] LIBS <libs...>): a stand-in library of an outside
# dependency. Header-only while its folder has no source file.
function(tessel_stand_in name dir)
  cmake_parse_arguments(ARG "SHARED;QT" "" "LIBS" ${ARGN})
  tessel_sources(srcs ${dir})
  tessel_has_code(has_code ${srcs})
  if(has_code)
    if(ARG_SHARED)
      add_library(${name} SHARED ${srcs})
    else()
      add_library(${name} STATIC ${srcs})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    if(ARG_QT)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
      # Resource files of the folder (a static library's code registers them with Q_INIT_RESOURCE).
      file(GLOB_RECURSE qrcs CONFIGURE_DEPENDS ${dir}/*.qrc)
      if(qrcs)
        target_sources(${name} PRIVATE ${qrcs})
        set_target_properties(${name} PROPERTIES AUTORCC ON)
      endif()
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()
