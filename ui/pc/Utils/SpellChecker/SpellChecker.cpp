#include "ui/pc/Utils/SpellChecker/SpellChecker.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Utils/Path.h"
#include "ui/pc/Utils/StringUtils.h"

#include <hunspell/hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>

namespace Utils {

namespace {

const char kAffixName[] = "en_US.aff";
const char kDictionaryName[] = "en_US.dic";
const char kResourceFolder[] = ":/spellchecker/";
// The shipped dictionary is below 1 MB; a larger resource or file is not what we ship.
constexpr qint64 kMaxDictionaryBytes = 64 * 1024 * 1024;

// Copies the resource to the target through a temporary file in the same folder, so that a
// stopped copy never leaves a half-written dictionary under the real name.
void copyWhenMissing(const QString& resource, const QString& target)
{
    if (QFileInfo::exists(target))
        return;
    QFile in(resource);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxDictionaryBytes) {
        qCWarning(appUi) << "Spell checker: no dictionary resource" << resource;
        return;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size() || !out.commit())
        qCWarning(appUi) << "Spell checker: could not copy the dictionary to" << target << out.errorString();
}

// Whether the two files can be read as a dictionary: both open, the word list starting with its
// word count.
bool isReadableDictionary(const QString& affix, const QString& dictionary)
{
    QFile aff(affix);
    QFile dic(dictionary);
    if (!aff.open(QIODevice::ReadOnly) || !dic.open(QIODevice::ReadOnly))
        return false;
    if (aff.size() > kMaxDictionaryBytes || dic.size() > kMaxDictionaryBytes)
        return false;
    bool isCount = false;
    const QByteArray firstLine = dic.readLine(64).trimmed();
    // A byte-order mark may open the word list.
    const QByteArray count = firstLine.startsWith("\xEF\xBB\xBF") ? firstLine.mid(3) : firstLine;
    return count.toInt(&isCount) > 0 && isCount;
}

} // namespace

SpellChecker& SpellChecker::instance()
{
    static SpellChecker checker(Ulm::Utils::Path::writableDataPath());
    return checker;
}

SpellChecker::SpellChecker(const QString& dataFolder, QObject* parent)
    : QObject(parent)
{
    const QString affix = dataFolder + QLatin1Char('/') + QLatin1String(kAffixName);
    const QString dictionary = dataFolder + QLatin1Char('/') + QLatin1String(kDictionaryName);
    // The data folder is the user's own.
    if (!QFileInfo::exists(dataFolder) && QDir().mkpath(dataFolder))
        QFile::setPermissions(dataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    copyWhenMissing(QLatin1String(kResourceFolder) + QLatin1String(kAffixName), affix);
    copyWhenMissing(QLatin1String(kResourceFolder) + QLatin1String(kDictionaryName), dictionary);
    if (!isReadableDictionary(affix, dictionary)) {
        qCWarning(appUi) << "Spell checker: the dictionary in" << dataFolder
                         << "cannot be read; spell checking is off";
        return;
    }
    try {
        m_Hunspell = std::make_unique<Hunspell>(QFileInfo(affix).absoluteFilePath().toUtf8().constData(),
                                                QFileInfo(dictionary).absoluteFilePath().toUtf8().constData());
    } catch (const std::exception& error) {
        qCWarning(appUi) << "Spell checker: the dictionary could not be loaded:" << error.what();
        m_Hunspell.reset();
    }
}

SpellChecker::~SpellChecker() = default;

bool SpellChecker::isCorrect(const QString& word) const
{
    if (!m_Hunspell)
        return true;
    if (word.size() > kMaxWordLength)
        return false;
    return m_Hunspell->spell(word.toStdString());
}

QStringList SpellChecker::getSuggestions(const QString& word) const
{
    QStringList accepted;
    if (!m_Hunspell || word.isEmpty() || word.size() > kMaxWordLength)
        return accepted;
    const std::string utf8 = word.toStdString();
    if (m_Hunspell->spell(utf8))
        return accepted;
    const int allowed = word.size() > 8 ? 3 : 2;
    for (const std::string& suggestion : m_Hunspell->suggest(utf8)) {
        const QString text = QString::fromStdString(suggestion);
        if (levenshteinDistance(word, text) > allowed)
            continue;
        accepted << text;
        if (accepted.size() == kMaxSuggestions)
            break;
    }
    return accepted;
}

} // namespace Utils
