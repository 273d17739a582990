/*
 * Turns a growing byte count into percentage callbacks. The transfer adds to the shared counter
 * while a timer calls onTimer(), which compares the count with that of the previous tick and
 * decides whether the step is worth reporting. The values 0 and 100 are left to the code that owns
 * the timer.
 */
#include "messaging/api/Transport/TransportProgressHandler.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"

#include <Poco/Timer.h>

#include <functional>
#include <memory>

namespace KorvelMessaging {
namespace Transport {

using Utils::Logger;

TransportProgressHandler::TransportProgressHandler(std::shared_ptr<ByteCounter> counter, std::int64_t total,
                                                   int minProgressDelta, ProgressCallback callback,
                                                   std::string progressData)
    : counter(std::move(counter))
    , total(total)
    , minProgressDelta(minProgressDelta)
    , callback(std::move(callback))
    , progressData(std::move(progressData))
{
    // Reads the member through `this`, because the parameter of the same name has been moved from.
    Logger::getInstance().debug("TransportProgressHandler::ctor: progressData = " + MessagingUtils::UrlForLog(this->progressData));
}

TransportProgressHandler::~TransportProgressHandler()
{
    Logger::getInstance().debug("TransportProgressHandler::dtor: progressData = " + MessagingUtils::UrlForLog(progressData));
}

// Runs on the timer's thread, so the callback is called from a different thread than the one doing
// the transfer.
void TransportProgressHandler::onTimer(Poco::Timer&)
{
    try {
        if (!callback)
            return;
        const std::int64_t dataProcessed = counter ? counter->count() : 0;
        // No new bytes since the last tick means nothing to report.
        if (dataProcessed == processedLength)
            return;
        Logger::getInstance().debug("TransportProgressHandler::onTimer: dataProcessed = " + std::to_string(dataProcessed) +
                                     ", processedLength = " + std::to_string(processedLength));
        processedLength = dataProcessed;

        // 64-bit arithmetic: the product cannot overflow for any body the transport accepts.
        const int percent = total > 0 ? static_cast<int>(dataProcessed * 100 / total) : 0;
        const int thisDelta = percent - previousPercent;
        Logger::getInstance().debug("TransportProgressHandler::onTimer: percent = " + std::to_string(percent) +
                                     ", previousPercent = " + std::to_string(previousPercent) +
                                     ", thisDelta = " + std::to_string(thisDelta));
        // While the previous percentage is 0, the first non-zero one is reported whatever its
        // size. With a minimum delta of 10, ticks at 4, 9 and 25 report 4 and 25: the step to 9 is
        // only 5, and 25 is measured from 9.
        const bool report = (previousPercent == 0 || thisDelta >= minProgressDelta) && percent != 0 && percent != 100;
        previousPercent = percent;
        if (report)
            callback(progressData.c_str(), percent);
    } catch (const std::bad_function_call& e) {
        Logger::getInstance().error(std::string("TransportProgressHandler::onTimer: bad_function_call exception = ") + e.what());
    } catch (const std::bad_weak_ptr& e) {
        Logger::getInstance().error(std::string("TransportProgressHandler::onTimer: bad_weak_ptr exception = ") + e.what());
    } catch (const std::exception& e) {
        Logger::getInstance().error(std::string("TransportProgressHandler::onTimer: exception = ") + e.what());
    }
}

} // namespace Transport
} // namespace KorvelMessaging
