#pragma once

#include <QString>

namespace Ulm {
namespace ApiProvider {

// File places the core hands the program.
class Utils {
public:
    // Where the audio test records to, without extension: "TestCall/testcall" in the core's data
    // folder; the folder is made, readable by its owner only.
    static QString getTestCallFilePath();
    // Deletes the audio test's recordings (the folder's files).
    static void clearTestCallFolder();
    // Where a new voicemail greeting is recorded to, without extension: "Greetings/greeting" in
    // the core's data folder; the folder is made, readable by its owner only.
    static QString getVoicemailGreetingFilePath();
    // The folder of the recorded greetings.
    static QString voicemailGreetingFolder();
    // Deletes a recorded greeting; a path outside the greetings folder is refused (false).
    static bool removeVoicemailGreetingFile(const QString& path);
    // The folder where the account set-up keeps the picture the user chose: "SetupProfileImage"
    // in the core's data folder (not made here).
    static QString getSetupProfileImageDirectoryPath();
};

} // namespace ApiProvider
} // namespace Ulm
