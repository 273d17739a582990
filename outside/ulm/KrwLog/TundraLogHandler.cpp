/*
 * Each setter ignores an unchanged value and stores a new one before emitting, so slots read the
 * current state and hear only real changes.
 */
#include "outside/ulm/KrwLog/TundraLogHandler.h"

namespace Ulm {
namespace KrwLog {

void TundraLogHandler::setUploading(bool uploading)
{
    if (m_Uploading == uploading)
        return;
    m_Uploading = uploading;
    emit isUploadingChanged();
}

void TundraLogHandler::setLastUploadSuccessful(bool successful)
{
    if (m_LastUploadSuccessful == successful)
        return;
    m_LastUploadSuccessful = successful;
    emit isLastUploadSuccessfulChanged();
}

} // namespace KrwLog
} // namespace Ulm
