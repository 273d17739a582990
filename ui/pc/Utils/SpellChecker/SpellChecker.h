#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

namespace Utils {

// The program's one spell-checking engine: Hunspell with the United States English dictionary,
// which lives in the data folder ("en_US.aff", "en_US.dic") and is copied there from the
// resources when missing. A dictionary there that cannot be read leaves the engine absent: then
// nothing is checked and nothing is suggested.
class SpellChecker : public QObject {
    Q_OBJECT
public:
    // The process-wide checker over the core's data folder, made at first use.
    static SpellChecker& instance();

    // A checker over the dictionary in the given folder (copied there when missing).
    explicit SpellChecker(const QString& dataFolder, QObject* parent = nullptr);
    ~SpellChecker() override;

    // The engine, or null when the dictionary could not be read.
    Hunspell* hunspell() const { return m_Hunspell.get(); }
    // Whether the engine takes the word; true without an engine.
    bool isCorrect(const QString& word) const;
    // Up to five replacements for a misspelt word, in the engine's order, each at most two edits
    // away (three for a word longer than eight characters); empty for a correct word.
    QStringList getSuggestions(const QString& word) const;

    static constexpr int kMaxSuggestions = 5;
    // Longer words are not spelled by the engine: they are never taken nor given suggestions.
    static constexpr int kMaxWordLength = 100;

private:
    std::unique_ptr<Hunspell> m_Hunspell;
};

} // namespace Utils
