# Start-up code and data placed together. The functions that run from exec to the sign-in window's
# first frame, and the read-only data they read (meta-objects, string literals, resource tables),
# are spread over the whole of the program and of the engine stand-in, and the kernel maps the
# file around every page the start touches (up to 64 KiB), so the start kept most of both
# binaries resident. Compiled one function and one object per section, the two binaries are linked
# with a symbol ordering file (cmake/startup/*.order, written from a trace of the start by
# scripts/startup-order) that places those first. A list that no longer matches the code only
# places less together: the linker passes over names it does not find.
#
# Read-only data that no name holds is placed by a linker script of the same trace
# (cmake/startup/*.ld): a function's string literals and switch tables, a file's constants, the
# sign-in window's resource data. The linker keeps those sections apart (-O0: no merging of
# strings and constants across files, which would spread the start's strings over all of the
# program's) and writes its map beside the binary (<binary>.map), where the script finds them.
#
# Only with LLVM's linker, and not in the sanitizer and fuzzing trees, whose code is instrumented
# and measured for other things.
set(TESSEL_STARTUP_ORDER OFF)
if(TESSEL_HAVE_LLD AND NOT TESSEL_SANITIZE AND NOT TESSEL_TSAN AND NOT TESSEL_FUZZ)
  set(TESSEL_STARTUP_ORDER ON)
endif()

# tessel_startup_code(<target>...): the targets' code goes into an ordered binary; one section per
# function and per object.
function(tessel_startup_code)
  if(TESSEL_STARTUP_ORDER)
    foreach(target IN LISTS ARGN)
      target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
    endforeach()
  endif()
endfunction()

# tessel_startup_order(<target> <name>): links the target with the ordering file
# cmake/startup/<name>.order and the linker script cmake/startup/<name>.ld; the target relinks
# when either changes.
function(tessel_startup_order target name)
  if(TESSEL_STARTUP_ORDER)
    set(order ${PROJECT_SOURCE_DIR}/cmake/startup/${name}.order)
    set(script ${PROJECT_SOURCE_DIR}/cmake/startup/${name}.ld)
    target_link_options(${target} PRIVATE LINKER:--symbol-ordering-file=${order} LINKER:--no-warn-symbol-ordering
      LINKER:-O0 LINKER:-Map=$<TARGET_FILE:${target}>.map LINKER:-T,${script})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order} ${script})
  endif()
endfunction()
