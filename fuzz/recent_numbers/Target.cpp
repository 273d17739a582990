// The stored recent transfer numbers of the advanced presence dialog (a user setting in the
// user's data folder): a JSON object with a version and a list of numbers, read when the model
// starts.

#include "outside/ulm/Data/UserLocalDataDb.h"
#include "ui/pc/Models/RecentNumbersModel.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool sameEntries(const QList<Models::RecentNumbersModel::RecentNumber>& a,
                 const QList<Models::RecentNumbersModel::RecentNumber>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].number != b[i].number || a[i].type != b[i].type)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        return true;
    }();
    (void)quiet;
    if (size > 256 * 1024)
        return 0;
    // The setting holds text: bytes that are no UTF-8 reach the reader as replacement characters.
    const QString stored = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QList<Models::RecentNumbersModel::RecentNumber> read =
        Models::RecentNumbersModel::parseStoredText(stored.toUtf8(), nullptr, nullptr);
    for (const auto& entry : read) {
        // Only entries with a number and a known kind are read.
        if (entry.number.isEmpty() || entry.type < 0 || entry.type > 4)
            std::abort();
    }
    // What was read is written back unchanged in meaning.
    int version = -1;
    const QList<Models::RecentNumbersModel::RecentNumber> again = Models::RecentNumbersModel::parseStoredText(
        Models::RecentNumbersModel::storedText(read).toUtf8(), &version, nullptr);
    if (!sameEntries(read, again) || version != Models::RecentNumbersModel::kVersion)
        std::abort();

    Ulm::Data::UserLocalDataDb user;
    user.setUserSetting(Models::RecentNumbersModel::kSettingKey, stored);
    {
        Models::RecentNumbersModel model(&user, nullptr, nullptr);
        if (model.rowCount() != read.size() + 2)
            std::abort();
        model.addNumber(QStringLiteral("Ann"), QStringLiteral("5550100"), 27);
        if (model.getNumberFromIndex(1) != QStringLiteral("5550100") || model.rowCount() > read.size() + 3)
            std::abort();
        for (int row = 0; row < model.rowCount(); ++row)
            (void)model.index(row, 0).data();
    }
    return 0;
}
