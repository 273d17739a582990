// Spell checking a long chat draft: a 2,000-word text (plain words, some misspelt, in lines of
// about 50 words) in the chat input's QML TextEdit. Measured in a fresh process each time: the
// first full highlight, dictionary load included (from the data folder, where it has been copied
// before), then the re-highlight that follows a cursor move. Beside it, in the same run, Debian's
// `hunspell -l -d en_US` lists the misspelt words of the same text; the ratio is printed.
//
//     SpellCheckBench [rounds (10)]
//
// The program runs itself as the fresh process ("--child <text file> <data folder>"), which prints
// its own figures: the first highlight alone, and from the start of main (Qt and the QML text
// field made first) to the end of the first highlight.
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/Path.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Utils/SpellChecker/SpellChecker.h"
#include "ui/pc/Utils/SpellChecker/SpellCheckerHighlighter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char* const kWords[] = {
    "the",     "meeting",  "tomorrow", "is",      "moved",    "to",       "three",    "because",  "our",
    "customer", "asked",   "for",      "more",    "time",     "please",   "bring",    "your",     "notes",
    "and",     "the",      "latest",   "numbers", "from",     "last",     "quarter",  "we",       "should",
    "discuss", "budget",   "travel",   "plans",   "with",     "everyone", "before",   "Friday",   "I",
    "think",   "that",     "product",  "release", "schedule", "looks",    "realistic", "but",     "testing",
    "needs",   "another",  "week",     "let",     "me",       "know",     "what",     "you",      "decide",
    "about",   "office",   "party",    "dinner",  "reservation", "tonight", "thanks",  "again",    "support",
};
// Misspellings, one word in twenty.
const char* const kTypos[] = {"recieve", "seperate", "teh", "tomorow", "definately", "wierd", "occured",
                              "untill", "beleive", "adress", "enviroment", "goverment", "accomodate"};

QString draft(int words)
{
    QRandomGenerator random(20261218);
    QString text;
    for (int i = 0; i < words; ++i) {
        const bool typo = random.bounded(20) == 0;
        text += QString::fromLatin1(typo ? kTypos[random.bounded(int(std::size(kTypos)))]
                                         : kWords[random.bounded(int(std::size(kWords)))]);
        if (i % 50 == 49)
            text += QStringLiteral(".\n");
        else if (i % 12 == 11)
            text += QStringLiteral(". ");
        else
            text += QLatin1Char(' ');
    }
    return text;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// The fresh process: the chat input's TextEdit with the draft, the highlighter attached with spell
// checking on. Prints "first <ms> move <ms> underlined <n> process <ms> load <ms>": process from
// the start of main to the end of the first highlight, load the dictionary's part of first.
int child(const QString& textFile, const QString& dataFolder, const QElapsedTimer& sinceStart)
{
    QFile in(textFile);
    if (!in.open(QIODevice::ReadOnly))
        return 2;
    const QString text = QString::fromUtf8(in.readAll());
    QTemporaryDir userFolder;
    Ulm::Sessions::SessionManagerBase session(nullptr);
    session.getUserLocalDataDb()->setFile(userFolder.filePath("user.ini"));
    Ulm::Utils::SettingsValueBool(Ulm::Setting::UserKey(41), false, session.getUserLocalDataDb()).setValue(true);
    Ulm::Utils::Path::setWritableDataPath(dataFolder);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nTextEdit { width: 600; height: 400; wrapMode: TextEdit.Wrap }", QUrl());
    QQuickWindow window;
    auto* edit = qobject_cast<QQuickItem*>(component.create());
    if (!edit)
        return 3;
    edit->setParentItem(window.contentItem());
    window.resize(620, 420);
    window.show();
    edit->setProperty("text", text);
    QTextDocument* document = edit->property("textDocument").value<QQuickTextDocument*>()->textDocument();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    Utils::SpellChecker::instance();
    const double load = msSince(clock);
    Utils::SpellCheckerHighlighter highlighter(session.getUserLocalDataDb(), nullptr);
    highlighter.attachDocument(document);
    highlighter.rehighlight();
    const double first = msSince(clock);
    const double process = msSince(sinceStart);

    int underlined = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            underlined += range.format.fontUnderline() ? 1 : 0;

    // Cursor moves to words all over the draft: the move's re-highlight and the events it leaves.
    std::vector<double> moves;
    QRandomGenerator random(7);
    for (int i = 0; i < 41; ++i) {
        QTextCursor cursor(document);
        cursor.setPosition(random.bounded(document->characterCount() - 1));
        clock.restart();
        highlighter.setIgnoreHighlightInterval(cursor);
        QCoreApplication::processEvents();
        moves.push_back(msSince(clock));
    }
    std::printf("first %.3f move %.3f underlined %d process %.3f load %.3f\n", first, median(moves), underlined, process,
                load);
    delete edit;
    return 0;
}

struct Run {
    double ms = -1;
    QByteArray output;
};

Run timed(const QString& program, const QStringList& arguments, const QString& input)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    if (!input.isEmpty()) {
        process.write(input.toUtf8());
        process.closeWriteChannel();
    }
    process.waitForFinished(120000);
    Run run;
    run.ms = msSince(clock);
    run.output = process.readAllStandardOutput();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        QElapsedTimer sinceStart;
        sinceStart.start();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
        QGuiApplication app(argc, argv);
        Q_INIT_RESOURCE(spellchecker);
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), sinceStart);
    }
    QCoreApplication app(argc, argv);
    Q_INIT_RESOURCE(spellchecker);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    QTemporaryDir folder;
    const QString text = draft(2000);
    const QString textFile = folder.filePath("draft.txt");
    {
        QFile out(textFile);
        if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
            return 1;
    }
    // The dictionary as the program keeps it after its first run.
    const QString dataFolder = folder.filePath("data");
    { Utils::SpellChecker copy(dataFolder); }

    const QString self = QCoreApplication::applicationFilePath();
    const QStringList tool = {"-l", "-i", "utf-8", "-d", "/usr/share/hunspell/en_US"};
    std::vector<double> toolMs, ownFirst, ownMove, ownProcess, ownLoad;
    int toolWords = 0;
    int ownWords = 0;
    // One unmeasured run of each first.
    timed(QStringLiteral("hunspell"), tool, text);
    timed(self, {"--child", textFile, dataFolder}, QString());
    for (int round = 0; round < rounds; ++round) {
        const Run hun = timed(QStringLiteral("hunspell"), tool, text);
        if (hun.ms < 0) {
            std::fprintf(stderr, "hunspell did not start (package hunspell)\n");
            return 1;
        }
        toolMs.push_back(hun.ms);
        toolWords = QString::fromUtf8(hun.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();

        const Run own = timed(self, {"--child", textFile, dataFolder}, QString());
        double first = 0;
        double move = 0;
        double process = 0;
        double load = 0;
        if (std::sscanf(own.output.constData(), "first %lf move %lf underlined %d process %lf load %lf", &first, &move,
                        &ownWords, &process, &load)
            != 5) {
            std::fprintf(stderr, "the child failed: %s\n", own.output.constData());
            return 1;
        }
        ownProcess.push_back(process);
        ownLoad.push_back(load);
        ownFirst.push_back(first);
        ownMove.push_back(move);
    }
    const double tool_ = median(toolMs);
    const double first = median(ownFirst);
    const double process = median(ownProcess);
    std::printf("draft: 2000 words, %d lines; misspelt: hunspell -l %d, underlined %d\n",
                int(text.count(QLatin1Char('\n'))) + 1, toolWords, ownWords);
    std::printf("hunspell -l (whole process)         median %8.2f ms\n", tool_);
    std::printf("first highlight (load included)     median %8.2f ms   ratio %.2fx (goal <= 1.5x)\n", first,
                first / tool_);
    std::printf("  of which the dictionary load      median %8.2f ms\n", median(ownLoad));
    std::printf("main() to first highlight (Qt, QML)  median %8.2f ms   ratio %.2fx\n", process, process / tool_);
    std::printf("re-highlight after a cursor move    median %8.2f ms   (goal <= 16 ms)\n", median(ownMove));
    return 0;
}
