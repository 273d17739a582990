#pragma once

#include "outside/ulm/Data/Comms.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Demo {

// The demo run's data, read from the simulator's resources (:/ulm/demo/demo.json): the signed-in
// user, contacts with presence and groups, and a history of calls, chats and voicemails. Times in
// the file count back from the moment it is read, so the history always looks recent.

struct Person {
    QString id;
    QString firstName;
    QString lastName;
    QString address;
    QString company;
    // Phone numbers by field kind (Contacts::IContact::FieldKind).
    QList<QPair<int, QString>> numbers;
    // Presence state (Presence::PresenceState::State) and note.
    int presence = 0;
    QString note;
    QList<int> groups;
    bool favourite = false;
    // The address book the contact came from ("googleContact", "outlookContact", "tesselContact",
    // "localContact"); empty for the user's own contacts.
    QString source;

    QString displayName() const { return (firstName + QLatin1Char(' ') + lastName).trimmed(); }
};

struct Group {
    int id = 0;
    QString name;
};

struct Call {
    // The contact's id, empty for a number that belongs to no contact.
    QString contactId;
    QString number;
    // Missed, placed or received.
    Data::Comms::CallLogDirection direction = Data::Comms::CallLogNone;
    bool video = false;
    QDateTime time;
    int seconds = 0;
};

struct ChatMessage {
    // The sender's contact id; empty for the signed-in user.
    QString senderId;
    QString text;
    QDateTime time;
    bool read = true;
};

struct Chat {
    QString id;
    // Chat, group chat or SMS.
    Data::Comms::MessageType type = Data::Comms::MessageChat;
    QString subject;
    QStringList participantIds;
    // Oldest first.
    QList<ChatMessage> messages;

    int unreadCount() const;
};

struct Voicemail {
    QString id;
    QString contactId;
    QString number;
    QDateTime time;
    bool heard = false;
    QString transcript;
    // A short recording: 16-bit mono PCM WAV at 8000 Hz.
    QByteArray wav;
    int seconds() const;
};

struct DemoData {
    Person own;
    QList<Group> groups;
    QList<Person> contacts;
    // Newest first, as a history list shows them.
    QList<Call> calls;
    QList<Chat> chats;
    QList<Voicemail> voicemails;

    const Person* contact(const QString& id) const;

    // The data of the simulator's resources, read once (the first call fixes "now").
    static const DemoData& instance();
    // Reads a data file; times count back from now. On a fault the result is empty and error says
    // what and where.
    static DemoData parse(const QByteArray& json, const QDateTime& now, QString* error = nullptr);
    // A recording of tones: (frequency in Hz, 0 for silence; length in ms) each. The whole stays
    // within 30 seconds.
    static QByteArray toneWav(const QList<QPair<int, int>>& tones);
};

} // namespace Demo
} // namespace Ulm
