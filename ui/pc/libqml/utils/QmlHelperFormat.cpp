// The formatting half of the QML helper: dates, times, durations, history entries and text.

#include "ui/pc/libqml/utils/QmlHelper.h"

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Models/TimelineEntryCall.h"
#include "outside/ulm/Models/TimelineEntryChat.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Utils/URLUtilities.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Utils/I18N.h"
#include "ui/pc/Utils/SharedKeys.h"

#include <QFontMetrics>
#include <QLocale>
#include <QMetaEnum>
#include <QQuickTextDocument>
#include <QRegularExpression>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace QML {

namespace {

using Ulm::Models::TimelineEntry;
using Ulm::Models::TimelineEntryCall;
using Ulm::Models::TimelineEntryChat;

QString brandedPrefix()
{
    return Providers::BrandedImageProvider::instance()->pathPrefix();
}

// QLocale() is constructed on each call, so the text follows the application's default locale as
// it stands at that moment.
QString narrowDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::NarrowFormat);
}

QString narrowDateTime(const QDateTime& dateTime)
{
    return QLocale().toString(dateTime, QLocale::NarrowFormat);
}

// The label the entry's contact gives to the entry's number, or "direct" without a contact.
QString numberKind(const TimelineEntry* entry)
{
    // A contact that gives its number no label leaves the kind "direct": the texts built from it
    // never end in nothing ("Received from ").
    const Ulm::Contacts::IContact* contact = entry->getContact();
    // An invalid contact is treated like a missing one. The entry itself is dereferenced without a
    // check, so callers pass only an entry whose cast succeeded.
    const QString label = contact && contact->isValid() ? contact->getLabelForNumber(entry->getRemoteAddress()) : QString();
    return label.isEmpty() ? QString(SharedKeys::kPhoneKindDirect) : label;
}

// A stretch of the displayed text, counted in QString characters from 0. end() is exclusive: start
// 6 and length 2 cover characters 6 and 7.
struct Range
{
    int start;
    int length;
    int end() const { return start + length; }
    bool operator==(const Range& other) const { return start == other.start && length == other.length; }
};

// Hit ranges of `needle` in `full`, clipped to a displayed text of `shownLength` characters.
void collectHits(const QString& full, const QString& needle, int shownLength, QList<Range>& ranges)
{
    // Both guards matter. An empty needle would match at the same place again and again without
    // moving on, and a displayed length of 0 would give a range starting at -1.
    if (needle.isEmpty() || shownLength == 0)
        return;
    int from = 0;
    while (true) {
        const int at = full.indexOf(needle, from, Qt::CaseInsensitive);
        if (at < 0)
            return;
        Range range{at, int(needle.size())};
        bool stop = false;
        // A hit that begins past the displayed part marks the last displayed character, normally
        // the ellipsis, to show that the match lies in the hidden text. Every later hit would give
        // the same range, so the search ends here.
        if (at >= shownLength) {
            range = {shownLength - 1, 1};
            stop = true;
        } else if (at + needle.size() >= shownLength) {
            // A hit that reaches the end of the display is cut there. With "Hello World" shown as
            // "Hello W…" (8 characters), "World" at 6 would end at 11 and becomes start 6, length
            // 2, which marks "W…".
            range = {at, shownLength - at};
            stop = true;
        }
        // Several search words can yield the same range, for instance a repeated word or two
        // hidden hits that both fall on the last character. It is kept once.
        if (!ranges.contains(range))
            ranges.append(range);
        if (stop)
            return;
        // Continues behind the hit, so hits of one needle do not overlap: "aa" is found once in
        // "aaa".
        from = at + needle.size();
    }
}

} // namespace

// Date and time

bool QmlHelper::use24HourClock()
{
    // Qt writes the am/pm marker as a letter A in its format strings: "h:mm AP" means a 12-hour
    // clock, "HH:mm" a 24-hour one. The comparison ignores case because the marker may be in
    // either case.
    return !QLocale().timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

QString QmlHelper::amText()
{
    return QLocale().amText();
}

QString QmlHelper::pmText()
{
    return QLocale().pmText();
}

QString QmlHelper::formatTime(QDateTime dateTime)
{
    return I18N::formatTimeNoSeconds(dateTime.time());
}

QString QmlHelper::formatDate(QDateTime dateTime)
{
    return narrowDate(dateTime.date());
}

QString QmlHelper::formatDate(QDate date)
{
    return narrowDate(date);
}

QString QmlHelper::formatDateTime(QDateTime dateTime)
{
    if (!dateTime.isValid())
        return QString();
    // The two-argument arg() fills both places in one pass, and the numbered places let a
    // translation put the time before the date.
    return tr("%1 %2", "Date and time").arg(narrowDate(dateTime.date()), I18N::formatTimeNoSeconds(dateTime.time()));
}

QString QmlHelper::formatHistoryEntryTime_Time(QDateTime dateTime)
{
    // The "ap" marker turns "h" into a 12-hour value, so 14:05 reads "2:05pm" even where
    // use24HourClock() is true. An invalid date and time gives an empty text.
    return dateTime.toString(QStringLiteral("h:mmap"));
}

QString QmlHelper::formatMessageTime(QDateTime dateTime)
{
    return formatHistoryEntryTime_Time(dateTime);
}

QString QmlHelper::formatHistoryEntryTime(QDateTime dateTime)
{
    if (dateTime.date() == QDate::currentDate())
        return tr("Today, %1").arg(I18N::formatTimeNoSeconds(dateTime.time()));
    return narrowDateTime(dateTime);
}

QString QmlHelper::formatHistoryEntryTime_Date(QDateTime dateTime)
{
    return formatHistoryEntryTime(dateTime);
}

QString QmlHelper::formatMessageDayGroup(QDateTime dateTime)
{
    const QString format = QStringLiteral("yyyy.MM.dd");
    // Read once, so that the tests for today and yesterday use the same day even if midnight
    // passes between them.
    const QDate today = QDate::currentDate();
    const QString day = dateTime.toString(format);
    // Comparing the formatted texts compares only the calendar day. The day is the one in the
    // value's own time zone, without conversion to local time.
    if (day == today.toString(format))
        return QStringLiteral("Today");
    if (day == today.addDays(-1).toString(format))
        return QStringLiteral("Yesterday");
    return dateTime.toString(QStringLiteral("MM/dd/yyyy"));
}

QString QmlHelper::formatMessageInfoDayGroup(QDateTime dateTime)
{
    const QString format = QStringLiteral("M/d/yyyy");
    const QDate today = QDate::currentDate();
    const QString day = dateTime.toString(format);
    // Same time pattern as formatHistoryEntryTime_Time(), so both show an entry's time alike.
    const QString time = dateTime.toString(QStringLiteral("h:mmap"));
    if (day == today.toString(format))
        return QStringLiteral("Today at ") + time;
    if (day == today.addDays(-1).toString(format))
        return QStringLiteral("Yesterday at ") + time;
    return day + QStringLiteral(" at ") + time;
}

QString QmlHelper::formatHistoryEntryDay(QDate date)
{
    if (!date.isValid())
        return QString();
    // Positive for past days, negative for future ones. A future date passes all the tests below
    // and is written as a full date.
    const qint64 daysAgo = date.daysTo(QDate::currentDate());
    if (daysAgo == 0)
        return tr("Today");
    if (daysAgo == 1)
        return tr("Yesterday");
    // Weekday names stop at six days because seven days ago has the same weekday as today and its
    // name would be ambiguous.
    if (daysAgo >= 2 && daysAgo <= 6)
        return QLocale().dayName(date.dayOfWeek(), QLocale::LongFormat);
    return narrowDate(date);
}

QString QmlHelper::formatPresenceExpirationTime(QDateTime dateTime)
{
    if (!dateTime.isValid())
        return QString();
    // Counted forwards, the reverse of formatHistoryEntryDay(): 0 is today and gives the time
    // alone, 1 to 6 add the short weekday name. A day already past, or a week or more ahead, gets
    // the full date and time.
    const qint64 daysAhead = QDate::currentDate().daysTo(dateTime.date());
    if (daysAhead == 0)
        return I18N::formatTimeNoSeconds(dateTime.time());
    if (daysAhead >= 1 && daysAhead <= 6)
        return tr("%1, %2").arg(QLocale().dayName(dateTime.date().dayOfWeek(), QLocale::ShortFormat),
                                I18N::formatTimeNoSeconds(dateTime.time()));
    return narrowDateTime(dateTime);
}

// Durations and sizes

QString QmlHelper::formatHistoryEntryDuration(QTime time, bool leadingZeroes)
{
    if (!time.isValid())
        return QString();
    // The hour appears only when there is one: 5 minutes 7 seconds is "05:07", or "5:07" without
    // leading zeroes. Only the first field loses its zero; the later ones keep two digits.
    if (time.hour() == 0)
        return time.toString(leadingZeroes ? QStringLiteral("mm:ss") : QStringLiteral("m:ss"));
    return time.toString(leadingZeroes ? QStringLiteral("hh:mm:ss") : QStringLiteral("h:mm:ss"));
}

QString QmlHelper::formatDurationinMsecs(qlonglong time, bool leadingZeroes)
{
    const qlonglong day = 24LL * 60 * 60 * 1000;
    // Brings the value into 0 to 86,399,999, which fits an int and a QTime. 90,000,000 ms (25
    // hours) becomes 3,600,000 and reads "01:00:00". The added day handles negative input, whose
    // remainder in C++ is negative: -1,000 becomes 86,399,000, or "23:59:59".
    const int wrapped = static_cast<int>(((time % day) + day) % day);
    return formatHistoryEntryDuration(QTime(0, 0).addMSecs(wrapped), leadingZeroes);
}

QString QmlHelper::formatSize(qlonglong size)
{
    return I18N::formatSize(size);
}

// History entries

QString QmlHelper::getHistoryEntrySubTypeString(int type)
{
    const QMetaObject& meta = TimelineEntry::staticMetaObject;
    const QMetaEnum subTypes = meta.enumerator(meta.indexOfEnumerator("SubType"));
    // valueToKey() returns null for a number that is not in the enum, which gives an empty text.
    // Otherwise the enumerator's own name is the source text for the translation, so renaming an
    // enumerator changes what is looked up.
    const char* key = subTypes.valueToKey(type);
    return key ? tr(key) : QString();
}

QString QmlHelper::getTimelineStatusImageSource(QObject* entry)
{
    const auto* call = qobject_cast<TimelineEntryCall*>(entry);
    if (!call)
        return QString();
    // The order of the tests decides the icon. A hunt-group redirection wins over direction and
    // missed state, and the missed state counts only for incoming calls, so an unanswered outgoing
    // call keeps the outgoing icon.
    if (call->isRedirectedToHuntGroup())
        return brandedPrefix() + QStringLiteral("windows/MainList/history_hunt_group_normal.png");
    if (call->direction() != Ulm::Data::Comms::Incoming)
        return brandedPrefix() + QStringLiteral("windows/MainList/history_outgoing_normal.png");
    if (call->isMissed())
        return brandedPrefix() + QStringLiteral("windows/MainList/history_missed_normal.png");
    return brandedPrefix() + QStringLiteral("windows/MainList/history_incoming_normal.png");
}

QString QmlHelper::getVoicemailTypeIndicatorImage(QObject* entry)
{
    const auto* timelineEntry = qobject_cast<TimelineEntry*>(entry);
    if (!timelineEntry || timelineEntry->getType() != TimelineEntry::VoiceMail)
        return QString();
    switch (timelineEntry->getSubType()) {
    case TimelineEntry::Audio: return brandedPrefix() + QStringLiteral("windows/MainList/vm_audio.png");
    case TimelineEntry::Video: return brandedPrefix() + QStringLiteral("windows/MainList/vm_video.png");
    // Every subtype other than audio and video gets the fax image, including any added to the enum
    // later.
    default: return brandedPrefix() + QStringLiteral("windows/MainList/vm_fax.png");
    }
}

QString QmlHelper::getTimelineStatusImageSourceKorvel(QObject* entry)
{
    // Same order of tests as getTimelineStatusImageSource(), but the results are bare names
    // without branded path or extension.
    if (const auto* call = qobject_cast<TimelineEntryCall*>(entry)) {
        if (call->isRedirectedToHuntGroup())
            return QStringLiteral("history_hunt_group_normal");
        if (call->direction() != Ulm::Data::Comms::Incoming)
            return QStringLiteral("placed-call");
        return call->isMissed() ? QStringLiteral("missed") : QStringLiteral("recieved-call");
    }
    // A chat entry takes its icon from the call direction of its latest message. Any other
    // direction gives an empty name.
    if (const auto* chat = qobject_cast<TimelineEntryChat*>(entry)) {
        switch (chat->getEntryLatestMessageCallDirection()) {
        case Ulm::Data::Comms::CallLogReceived: return QStringLiteral("recieved-call");
        case Ulm::Data::Comms::CallLogPlaced: return QStringLiteral("placed-call");
        case Ulm::Data::Comms::CallLogMissed: return QStringLiteral("missed");
        default: return QString();
        }
    }
    return QString();
}

QString QmlHelper::getTimelineTypeKorvel(QObject* entry)
{
    const auto* call = qobject_cast<TimelineEntryCall*>(entry);
    if (!call || call->isRedirectedToHuntGroup())
        return QString();
    const QString name = numberKind(call);
    if (call->direction() == Ulm::Data::Comms::Incoming)
        return (call->isMissed() ? QStringLiteral("Missed from %1") : QStringLiteral("Received from %1")).arg(name);
    return QStringLiteral("Called %1").arg(name);
}

QString QmlHelper::getSecondaryTextForVVMLog(QObject* entry)
{
    const auto* timelineEntry = qobject_cast<TimelineEntry*>(entry);
    QString text = SharedKeys::kPhoneKindDirect;
    if (timelineEntry && timelineEntry->getType() == TimelineEntry::VoiceMail)
        text = numberKind(timelineEntry);
    // The first character may be accessed only in a text that has one. Capitalising happens here
    // because numberKind() also supplies words for the middle of a sentence, as in
    // getTimelineTypeKorvel().
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

bool QmlHelper::entryIsMissed(QObject* entry)
{
    // The missed flag counts only together with the incoming direction. A hunt-group redirection
    // is not looked at, so such a call can count as missed while its icon is the hunt-group one.
    if (const auto* call = qobject_cast<TimelineEntryCall*>(entry))
        return call->direction() == Ulm::Data::Comms::Incoming && call->isMissed();
    if (const auto* chat = qobject_cast<TimelineEntryChat*>(entry))
        return chat->getEntryLatestMessageCallDirection() == Ulm::Data::Comms::CallLogMissed;
    return false;
}

// Text

QString QmlHelper::toPlainText(QString text)
{
    QTextDocument document;
    // Parsing as HTML drops the tags and decodes the entities: "<b>a</b> &amp; b" becomes "a & b".
    document.setHtml(text);
    return document.toPlainText();
}

QString QmlHelper::toHtmlEscaped(QString text)
{
    return text.toHtmlEscaped();
}

int QmlHelper::calcTextWidth(QString text, QFont font)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

QString QmlHelper::elideText(QString text, int maxWidth, QString fontFamily, int fontSize)
{
    QFont font(fontFamily);
    // The size is in pixels. QFont accepts only sizes above 0, so other values leave the font's
    // default size.
    if (fontSize > 0)
        font.setPixelSize(fontSize);
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, maxWidth);
}

QString QmlHelper::modifyStyle(QString text, QString search, QString style, QString fontFamily, int fontSize,
                               int maxWidth)
{
    // Hits are found in the text as the user sees it and escaped only afterwards, so a search
    // never lands inside an entity ("amp" in "&amp;") or cuts one in half.
    const QString shown = elideText(text, maxWidth, fontFamily, fontSize);
    if (search.isEmpty())
        return shown.toHtmlEscaped();

    QList<Range> ranges;
    // The full text is searched, so that matches in the cut-off part are noticed too. Positions
    // still fit the displayed text because eliding on the right keeps the beginning unchanged.
    collectHits(text, search, shown.size(), ranges);
    // The words are tried one by one only when the whole search text has no hit, so an exact
    // phrase is not joined by scattered single-word hits.
    if (ranges.isEmpty()) {
        for (const QString& word : search.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            collectHits(text, word, shown.size(), ranges);
    }

    // Sorted by end, last first, so each range need only be compared with the most recently merged
    // one.
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.end() > b.end(); });
    QList<Range> merged;
    for (const Range& range : ranges) {
        // Overlapping ranges become one, because nested or crossing spans would repeat text.
        // Searching "ann nna" in "Anna" gives 0 to 3 and 1 to 4, merged into 0 to 4. Ranges that
        // merely touch stay separate.
        if (!merged.isEmpty() && range.end() > merged.last().start) {
            Range& last = merged.last();
            const int start = qMin(last.start, range.start);
            last = {start, qMax(last.end(), range.end()) - start};
        } else {
            merged.append(range);
        }
    }

    // Built from the start: plain pieces and marked pieces, each escaped on its own.
    const QString span = QStringLiteral("<span style=\"%1\">%2</span>");
    QString result;
    int copied = 0;
    // The merged list runs from back to front, so reading it in reverse gives text order. The
    // copied position is the end of the last marked piece.
    for (auto range = merged.crbegin(); range != merged.crend(); ++range) {
        result += shown.mid(copied, range->start - copied).toHtmlEscaped();
        // Style and text are filled in by one arg() call, so a "%1" typed in the text stays as it
        // is.
        result += span.arg(style, shown.mid(range->start, range->length).toHtmlEscaped());
        copied = range->end();
    }
    result += shown.mid(copied).toHtmlEscaped();
    return result;
}

QString QmlHelper::stripWhiteSpaceChars(QString name)
{
    static const QRegularExpression whiteSpace(QStringLiteral("[\\f|\\n|\\r|\\t|\\v]"));
    return name.replace(whiteSpace, QStringLiteral(" ")).trimmed();
}

QString QmlHelper::addHrefs(QString text)
{
    // Chat text comes from other people: everything is escaped once, and each link is wrapped
    // with its escaped address as both the target and the visible text.
    QString result;
    int copied = 0;
    // Matching runs on the raw text, because the captured positions are used to cut that same
    // text. Escaping first would shift them.
    QRegularExpressionMatchIterator matches = Ulm::Utils::URLUtilities::getUrlMatcher().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // An empty match would produce a link with neither target nor visible text.
        if (match.capturedLength() == 0)
            continue;
        result += text.mid(copied, match.capturedStart() - copied).toHtmlEscaped();
        const QString url = match.captured().toHtmlEscaped();
        // Both places are filled in one pass. With two chained arg() calls, a "%20" inside the
        // address could be taken for a placeholder.
        result += QStringLiteral("<a href=\"%1\">%2</a>").arg(url, url);
        copied = match.capturedEnd();
    }
    result += text.mid(copied).toHtmlEscaped();
    return result;
}

// The XML written back as a tree, four spaces a level, as a parsed document prints itself: the
// declaration in single quotes, white space between elements dropped, comments, CDATA sections,
// processing instructions and the document type kept. Read and written as a stream (Qt Core), so
// the program does not load an XML document library for a developer's view. Text that does not
// parse gives the empty document's text, which is empty.
QString QmlHelper::formatXmlToTree(QString xml)
{
    QXmlStreamReader reader(xml);
    // Without namespace processing, undeclared prefixes are no error, and xmlns declarations
    // arrive as ordinary attributes that the loop below writes back.
    reader.setNamespaceProcessing(false);
    QString tree;
    QXmlStreamWriter writer(&tree);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            // The reader reports the start of a document even without an XML declaration. An empty
            // version means there was none, and none is added.
            if (!reader.documentVersion().isEmpty()) {
                QString declaration = QStringLiteral("version='%1'").arg(reader.documentVersion());
                if (!reader.documentEncoding().isEmpty())
                    declaration += QStringLiteral(" encoding='%1'").arg(reader.documentEncoding());
                if (reader.isStandaloneDocument())
                    declaration += QStringLiteral(" standalone='yes'");
                // Written as a processing instruction because the writer's own
                // writeStartDocument() would put double quotes around the values.
                writer.writeProcessingInstruction(QStringLiteral("xml"), declaration);
            }
            break;
        case QXmlStreamReader::DTD:
            writer.writeDTD(reader.text().toString());
            break;
        case QXmlStreamReader::StartElement:
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // CDATA is tested before white space, so a section holding only blanks is kept while
            // the blanks between elements are dropped.
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else if (!reader.isWhitespace())
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                              reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::EntityReference:
            writer.writeEntityReference(reader.name().toString());
            break;
        default:
            break;
        }
    }
    // An error also ends the loop, leaving a partly written tree that is discarded here. Empty
    // input counts as an error as well.
    if (reader.hasError())
        return QString();
    writer.writeEndDocument();
    // The writer starts its first line with a line break; a document does not.
    if (tree.startsWith(QLatin1Char('\n')))
        tree.remove(0, 1);
    return tree;
}

void QmlHelper::clearTextDocument(QQuickTextDocument* quickTextDocument)
{
    // Null is accepted for the wrapper and for its document. clear() empties the content and the
    // undo history, while the document object itself stays in place.
    if (quickTextDocument && quickTextDocument->textDocument())
        quickTextDocument->textDocument()->clear();
}

} // namespace QML
