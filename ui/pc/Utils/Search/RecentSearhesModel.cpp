/*
 * Keeps a short list of searched texts as model rows and in a user setting that several models can
 * share. addSearch starts from the stored list, puts the new text in front, replaces the rows and
 * stores the result. A change of the setting reaches followStored, which rebuilds the rows if they
 * differ. Reads and writes of the setting stop once a given data owner is gone.
 */
#include "ui/pc/Utils/Search/RecentSearhesModel.h"

#include "ui/pc/Utils/Checks.h"

#include "outside/ulm/Data/UserLocalDataDb.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/SettingsNotifier.h"

namespace Utils {
namespace Search {

namespace {
// The longest text kept (a pasted page is cut, so the setting stays small).
constexpr int kMaxTextLength = 1024;
// The longest stored value read back.
constexpr int kMaxStoredLength = 64 * 1024;
} // namespace

// m_Owned remembers that an owner was given, because a null m_DataOwner alone could mean either no
// owner or a destroyed one. The data pointer is a plain one and must not be used after its owner
// is gone.
RecentSearhesModel::RecentSearhesModel(Ulm::Data::UserLocalDataDb* userLocalData, QObject* parent,
                                       QObject* dataOwner)
    : QAbstractListModel(parent), m_UserLocalData(userLocalData), m_Owned(dataOwner), m_DataOwner(dataOwner)
{
    const QStringList oldSearchesList = storedTexts();
    ULM_CHECK(oldSearchesList.count() <= sMaxSearchesCount);
    for (const QString& text : oldSearchesList)
        m_Searches << QSharedPointer<RecentSearch>::create(text);
    // Every search field of the user shows the list as last stored, whichever field stored it.
    connect(Ulm::Setting::SettingsNotifier::instance(), &Ulm::Setting::SettingsNotifier::userSettingChanged, this,
            [this](Ulm::Data::UserLocalDataDb* userData, int key, const QVariant&) {
                // The null test keeps a model without user data from matching a notification that
                // carries none.
                if (userData && userData == m_UserLocalData && key == kSettingKey)
                    followStored();
            });
}

void RecentSearhesModel::followStored()
{
    if (!m_UserLocalData || (m_Owned && !m_DataOwner))
        return;
    const QStringList stored = storedTexts();
    // Equal lists end here, so a change this model stored itself does not rebuild its rows and
    // disturb the view.
    if (stored == texts())
        return;
    clearRows();
    if (stored.isEmpty())
        return;
    QList<QSharedPointer<RecentSearch>> searches;
    for (const QString& text : stored)
        searches << QSharedPointer<RecentSearch>::create(text);
    beginInsertRows(QModelIndex(), 0, searches.size() - 1);
    m_Searches = searches;
    endInsertRows();
}

QStringList RecentSearhesModel::storedTexts() const
{
    if (!m_UserLocalData || (m_Owned && !m_DataOwner))
        return {};
    const Ulm::Setting::Settings settings(0, m_UserLocalData);
    const QByteArray stored = settings.value(Ulm::Setting::UserKey(kSettingKey)).toByteArray();
    // An oversized value is ignored as a whole. Five texts of 1024 characters stay well below the
    // limit: at most 3072 UTF-8 bytes each, 4096 in Base64, so 5 * 4096 + 4 separators = 20484
    // bytes.
    if (stored.isEmpty() || stored.size() > kMaxStoredLength)
        return {};
    return decode(stored);
}

QByteArray RecentSearhesModel::encode(const QStringList& texts)
{
    QList<QByteArray> parts;
    // The Base64 alphabet has no "|", so a text containing that sign cannot break the list apart:
    // "hi" and "a" become "aGk=|YQ==".
    for (const QString& text : texts)
        parts << text.toUtf8().toBase64();
    return parts.join('|');
}

QStringList RecentSearhesModel::decode(const QByteArray& stored)
{
    QStringList texts;
    for (const QByteArray& part : stored.split('|')) {
        // A part that is no Base64 is dropped, not shown as garbage.
        const auto decoded = QByteArray::fromBase64Encoding(part, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            continue;
        // Stored texts are held to the same rules as new ones in addSearch: cut to the maximum
        // length, and dropped if blank.
        const QString text = QString::fromUtf8(*decoded).left(kMaxTextLength);
        if (!text.trimmed().isEmpty())
            texts << text;
    }
    return texts;
}

int RecentSearhesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Searches.size();
}

QVariant RecentSearhesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_Searches.size())
        return QVariant();
    switch (role) {
    case 322:
        return 8;
    case 331:
        return QVariant::fromValue<QObject*>(m_Searches.at(index.row()).data());
    default:
        return QVariant();
    }
}

QStringList RecentSearhesModel::texts() const
{
    QStringList list;
    for (const QSharedPointer<RecentSearch>& search : m_Searches)
        list << search->text();
    return list;
}

void RecentSearhesModel::addSearch(QString search)
{
    // The cut comes before the blank test and the comparison below, so a long text searched twice
    // is found as the same entry.
    search = search.left(kMaxTextLength);
    if (search.trimmed().isEmpty())
        return;
    // Several search fields of one user share the stored list: a search adds to what any of them
    // stored last, never to a copy of its own.
    QList<QSharedPointer<RecentSearch>> searches;
    if (m_UserLocalData && !(m_Owned && !m_DataOwner)) {
        for (const QString& text : storedTexts().mid(0, sMaxSearchesCount))
            searches << QSharedPointer<RecentSearch>::create(text);
    } else {
        searches = m_Searches;
    }
    // An exact match is taken out, so a repeated search moves to the front. With a, b, c, d, e
    // stored, searching c gives c, a, b, d, e.
    for (int i = 0; i < searches.size(); ++i) {
        if (searches.at(i)->text() == search) {
            searches.removeAt(i);
            break;
        }
    }
    // Leaves room for the new text: with five others stored the last one goes, so searching f
    // after a, b, c, d, e gives f, a, b, c, d.
    while (searches.size() > sMaxSearchesCount - 1)
        searches.removeLast();
    searches.prepend(QSharedPointer<RecentSearch>::create(search));
    clearRows();
    beginInsertRows(QModelIndex(), 0, searches.size() - 1);
    m_Searches = searches;
    endInsertRows();
    // Must follow the row change, because store writes the texts of the current rows.
    store();
}

void RecentSearhesModel::clear()
{
    // An already empty list is not written again.
    if (clearRows())
        store();
}

// Removes the rows without touching the setting, so followStored can use it without writing back.
// The result tells whether there was a row to remove.
bool RecentSearhesModel::clearRows()
{
    if (m_Searches.isEmpty())
        return false;
    beginRemoveRows(QModelIndex(), 0, m_Searches.size() - 1);
    m_Searches.clear();
    endRemoveRows();
    return true;
}

void RecentSearhesModel::store() const
{
    if (!m_UserLocalData || (m_Owned && !m_DataOwner))
        return;
    Ulm::Setting::Settings settings(0, m_UserLocalData);
    settings.setValue(Ulm::Setting::UserKey(kSettingKey), encode(texts()));
}

} // namespace Search
} // namespace Utils
