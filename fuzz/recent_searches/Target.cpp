// The stored recent searches of the main window's search field (a user setting in the user's data
// folder): "|"-joined Base64 of UTF-8 texts, read when the model starts.

#include "outside/ulm/Data/UserLocalDataDb.h"
#include "ui/pc/Utils/Search/RecentSearhesModel.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        return true;
    }();
    (void)quiet;
    if (size > 256 * 1024)
        return 0;
    const QByteArray stored(reinterpret_cast<const char*>(data), int(size));
    Ulm::Data::UserLocalDataDb user;
    user.setUserSetting(Utils::Search::RecentSearhesModel::kSettingKey, stored);
    {
        Utils::Search::RecentSearhesModel model(&user);
        const QStringList texts = model.texts();
        // What was read is written back unchanged in meaning.
        if (Utils::Search::RecentSearhesModel::decode(Utils::Search::RecentSearhesModel::encode(texts)) != texts)
            std::abort();
        model.addSearch(QStringLiteral("a|b"));
        if (model.texts().value(0) != QStringLiteral("a|b") || model.rowCount() > 5)
            std::abort();
    }
    return 0;
}
