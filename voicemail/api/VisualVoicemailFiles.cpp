// The file operations of VisualVoicemailUtils. Each logs its arguments on entry and its result at
// the end (Debug), turns an exception of the file library into an Error line and its failure value,
// and lets any other exception pass.
#include "voicemail/api/VisualVoicemailUtils.h"

#include "common/FilePaths.h"
#include "voicemail/api/CryptoUtils.h"
#include "voicemail/api/RecordText.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/api/VoicemailLog.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>

#include <iterator>

namespace KorvelVisualVoicemail {

namespace {

using Data::RecordText::flag;

// The directory as parent and the name as last component, in the platform's form.
std::string joined(const std::string& directory, const std::string& file)
{
    return Poco::Path(Poco::Path(directory), file).toString();
}

// Runs `body` between the entry and result lines of `operation`; a file-library exception gives
// the Error line and `failure`.
template <typename Result, typename Body, typename Render>
Result logged(const char* operation, const std::string& arguments, Result failure, Body body, Render render)
{
    const std::string prefix = std::string("VisualVoicemailUtils::") + operation + ": ";
    Log::debug(prefix + arguments);
    Result result = failure;
    try {
        result = body();
    } catch (const Poco::Exception& e) {
        Log::error(prefix + "error caught = " + e.displayText());
        result = failure;
    }
    Log::debug(prefix + "ret = " + render(result));
    return result;
}

template <typename Body>
bool loggedBool(const char* operation, const std::string& arguments, Body body)
{
    return logged<bool>(operation, arguments, false, body, [](bool ret) { return std::string(flag(ret)); });
}

} // namespace

bool VisualVoicemailUtils::CopyFile(const std::string& srcDirectory, const std::string& srcFile,
                                    const std::string& dstDirectory, const std::string& dstFile)
{
    return loggedBool("CopyFile",
                      "srcDirectory = " + srcDirectory + ", srcFile = " + srcFile + ", dstDirectory = " + dstDirectory +
                          ", dstFile = " + dstFile,
                      [&] {
                          if (srcDirectory.empty() || srcFile.empty() || dstDirectory.empty() || dstFile.empty())
                              return false;
                          Poco::File source(joined(srcDirectory, srcFile));
                          if (!source.exists() || !source.isFile())
                              return false;
                          source.copyTo(joined(dstDirectory, dstFile));
                          return true;
                      });
}

bool VisualVoicemailUtils::DeleteFile(const std::string& location)
{
    return loggedBool("DeleteFile", "location = " + location, [&] {
        if (location.empty())
            return false;
        Poco::File file(location);
        if (!file.exists() || !file.isFile())
            return false;
        file.remove();
        return !file.exists();
    });
}

bool VisualVoicemailUtils::DeleteFile(const std::string& directory, const std::string& file)
{
    return loggedBool("DeleteFile", "directory = " + directory + ", file = " + file, [&] {
        const bool encrypted = Db::DbManager::getInstance()->hasCryptoKey();
        const std::string stored = encrypted ? file + Utils::CryptoUtils::GetEncryptedFileExtension() : file;
        return DeleteFile(joined(directory, stored));
    });
}

bool VisualVoicemailUtils::ExistsDirectory(const std::string& directory, bool create)
{
    return loggedBool("ExistsDirectory", "directory = " + directory, [&] {
        if (directory.empty())
            return false;
        Poco::File file(directory);
        if (file.exists())
            return true;
        return create && file.createDirectory();
    });
}

bool VisualVoicemailUtils::ExistsPath(const std::string& location)
{
    return loggedBool("ExistsPath", "location = " + location,
                      [&] { return !location.empty() && Poco::File(location).exists(); });
}

bool VisualVoicemailUtils::IsDirectory(const std::string& location)
{
    return loggedBool("IsDirectory", "location = " + location, [&] {
        if (location.empty())
            return false;
        Poco::File file(location);
        return file.exists() && file.isDirectory();
    });
}

bool VisualVoicemailUtils::IsFile(const std::string& location)
{
    return loggedBool("IsFile", "location = " + location, [&] {
        if (location.empty())
            return false;
        Poco::File file(location);
        return file.exists() && file.isFile();
    });
}

std::uint64_t VisualVoicemailUtils::FileSize(const std::string& location)
{
    return logged<std::uint64_t>(
        "FileSize", "location = " + location, 0,
        [&]() -> std::uint64_t {
            if (location.empty())
                return 0;
            Poco::File file(location);
            return file.exists() && file.isFile() ? file.getSize() : 0;
        },
        [](std::uint64_t size) { return std::to_string(size); });
}

std::string VisualVoicemailUtils::GetFullPath(const std::string& directory, const std::string& file)
{
    return logged<std::string>(
        "GetFullPath", "directory = " + directory + ", file = " + file, std::string(),
        [&]() -> std::string { return directory.empty() || file.empty() ? std::string() : joined(directory, file); },
        [](const std::string& path) { return path; });
}

VisualVoicemailUtils::Bytes VisualVoicemailUtils::ReadFileContent(const std::string& directory, const std::string& file)
{
    const std::string path = joined(directory, file);
    if (!Poco::File(path).exists())
        return {};
    Poco::FileInputStream in(path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool VisualVoicemailUtils::StoreAttachmentContent(const Bytes& content, const std::string& directory,
                                                  const std::string& file)
{
    if (directory.empty() || file.empty()) {
        Log::error("VisualVoicemailUtils::StoreAttachmentContent: no attachment directory or file name, nothing "
                   "stored");
        return false;
    }
    const std::string path = directory + "/" + file;
    try {
        // A file kept in the clear (no store key) is for its owner only; made so before a byte is in it.
        if (!Korvel::Shared::restrictToOwner(path, true))
            throw Poco::CreateFileException(path);
        Poco::FileOutputStream out(path, std::ios::binary | std::ios::out | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        out.close();
        if (!out.good())
            throw Poco::WriteFileException(path);
        return true;
    } catch (const Poco::Exception& e) {
        Log::error("VisualVoicemailUtils::StoreAttachmentContent: error storing attachment file [" + path +
                   "] = " + e.displayText());
        return false;
    }
}

} // namespace KorvelVisualVoicemail
