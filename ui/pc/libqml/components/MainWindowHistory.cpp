// The main window's history: carrier dialogs and their answers, deleting history entries, the
// marked chat row and the entry of the right-hand panel, voicemail playback and its temporary
// files, the communication area, forwarding and attachments, and the calls under way for a number.
#include "ui/pc/libqml/components/MainWindow.h"

#include "messaging/api/Data/KrAttachment.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Controllers/KrwChatController.h"
#include "outside/ulm/KrwProvision/krw_error_handler.h"
#include "outside/ulm/KrwProvision/krw_util.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/CallBasePtr.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineEntryBLF.h"
#include "outside/ulm/Models/TimelineEntryChat.h"
#include "outside/ulm/Models/TimelineEntryMeetings.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/Utils/TimelineUiHelper.h"
#include "ui/pc/Utils/UniqueConnect.h"
#include "ui/pc/Utils/WindowManagerChatHelper.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPoint>
#include <QSet>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <unistd.h>

namespace QML {

namespace {

// Connects the QML scene with the timeline, the tabs and the chat and call controllers. A raised
// dialog is entered in m_OpenDialogs and leaves it when confirmCallback or cancelCallback gets its
// tag, after which a waiting upgrade notice may show. m_TimeEntrySource holds the voicemail or
// chat on show: krwSetTimeEntrySource stops playback before replacing it, and the file clean-up
// and panel removal read it to find the voicemail concerned. A mark is kept both as a row and as
// the conversation itself, so it can follow an entry whose row moves. Where closing tabs changes
// the tab model, the tabs are collected first and closed afterwards.
const char* const kAlertIcon = "qrc:/korvel/images/Other/alert-icon.png";

// These four tags are the ones whose confirmation is passed on to the dialog's receiver. For any
// other tag confirmCallback leaves the receiver out.
bool isDeletionTag(int tag)
{
    return tag == Ulm::KrwDialog::DeleteContact || tag == Ulm::KrwDialog::DeleteCallLog
           || tag == Ulm::KrwDialog::DeleteChat || tag == Ulm::KrwDialog::DeleteVoicemail;
}

// Title, texts and icon come from the dialog catalogue by tag. A key the catalogue does not fill
// gives an empty string, because QMap::value falls back to a default value.
void raiseCatalogueDialog(MainWindow& window, int tag, QObject* receiver)
{
    using namespace Ulm::KrwDialog;
    const QMap<DialogKey, QString> info = getKrwDialogInfo(tag, QString());
    window.showKorvelDialog(tag, receiver, info.value(Title), info.value(Text), info.value(ConfirmButton),
                            info.value(CancelButton), info.value(Icon), 22, 20);
}

Ulm::Communications::KrMessageHandler* chatMessageHandler(Ulm::Sessions::SessionManagerBase* session)
{
    // A missing session and a missing controller both end in null, so callers need a single check.
    Ulm::Controllers::KrwChatController* chats = session ? session->krwChatController() : nullptr;
    return chats ? chats->getChatMessageHandler() : nullptr;
}

// The digits of a number, and whether it began with "+".
QString digitsOf(const QString& number)
{
    QString digits;
    // Spaces, brackets, hyphens and a leading plus are dropped: "+1 (555) 010-0199" becomes
    // "15550100199".
    for (const QChar c : number)
        if (c.isDigit())
            digits += c;
    return digits;
}

} // namespace

// ---- Carrier dialogs

void MainWindow::showKorvelDialog(int tag, QObject* receiver, const QString& title, const QString& text,
                                  const QString& confirmButtonText, const QString& cancelButtonText,
                                  const QString& iconSourcePath, int iconWidth, int iconHeight)
{
    // The dialog object is dropped here. A caller that has to change or close the dialog later
    // uses raiseKorvelDialog, as lineNoticeReceived does.
    raiseKorvelDialog(tag, receiver, title, text, confirmButtonText, cancelButtonText, iconSourcePath, iconWidth,
                      iconHeight);
}

// Enters the dialog in m_OpenDialogs before calling the scene, so an answer given during that call
// already finds its entry. A dialog the window raises for itself is stored without a receiver. If
// the call fails, the entry is taken out again and null is returned.
QObject* MainWindow::raiseKorvelDialog(int tag, QObject* receiver, const QString& title, const QString& text,
                                       const QString& confirmButtonText, const QString& cancelButtonText,
                                       const QString& iconSourcePath, int iconWidth, int iconHeight)
{
    // The receiver hears only the answer of this dialog (see confirmCallback).
    m_OpenDialogs.append(OpenDialog{tag, receiver == this ? nullptr : receiver});
    QObject* root = rootObject();
    QVariant dialog;
    const bool shown = root
                       && QMetaObject::invokeMethod(
                           root, "showBackendConfirmation", Q_RETURN_ARG(QVariant, dialog), Q_ARG(QVariant, tag),
                           Q_ARG(QVariant, title), Q_ARG(QVariant, text), Q_ARG(QVariant, confirmButtonText),
                           Q_ARG(QVariant, cancelButtonText), Q_ARG(QVariant, iconSourcePath),
                           Q_ARG(QVariant, iconWidth), Q_ARG(QVariant, iconHeight));
    // Null can also come back from a dialog that did show, when the scene's function returns no
    // object; its entry then stays in the list and waits for an answer.
    if (shown)
        return dialog.value<QObject*>();
    qCCritical(appUlm).noquote()
        << "QMetaObject::invokeMethod( rootObject(), \"showBackendConfirmation\", Q_ARG(QVariant, tag), "
           "Q_ARG(QVariant, title), Q_ARG(QVariant, text), Q_ARG(QVariant, confirmButtonText), Q_ARG(QVariant, "
           "cancelButtonText), Q_ARG(QVariant, iconSourcePath), Q_ARG(QVariant, iconWidth), Q_ARG(QVariant, "
           "iconHeight)) failed";
    // Nobody can answer a dialog that never showed.
    m_OpenDialogs.removeLast();
    return nullptr;
}

void MainWindow::confirmCallback(int tag)
{
    // The latest open dialog of the tag is the one on top, the one answered.
    for (int i = m_OpenDialogs.size() - 1; i >= 0; --i) {
        if (m_OpenDialogs.at(i).tag != tag)
            continue;
        // The entry leaves the list before anyone is told, so a receiver that raises another
        // dialog in its handler does not meet this one as still open.
        const OpenDialog dialog = m_OpenDialogs.takeAt(i);
        if (isDeletionTag(tag) && dialog.receiver) {
            // The signal is shared by all deletion dialogs, so the receiver is connected for this
            // one emission and does not hear the answers meant for others. The direct connection
            // runs its slot inside the emit, before the disconnect that follows.
            const QMetaObject::Connection once =
                connect(this, SIGNAL(handleKrwDialogCallback(Ulm::KrwDialog::DialogTag, Ulm::KrwDialog::DialogAction)),
                        dialog.receiver.data(),
                        SLOT(handleKrwDialogCallback(Ulm::KrwDialog::DialogTag, Ulm::KrwDialog::DialogAction)),
                        Qt::DirectConnection);
            // A connection made from signal and slot strings is checked at run time: a receiver
            // without a slot of exactly this signature gives an invalid connection, and then
            // nothing is sent.
            if (once) {
                emit handleKrwDialogCallback(Ulm::KrwDialog::DialogTag(tag), Ulm::KrwDialog::Confirmed);
                disconnect(once);
            }
        }
        if (tag == Ulm::KrwDialog::ParkedCallAllLinesBusy && m_PendingDialogTag == 22)
            m_PendingDialogTag = 0;
        if (tag == Ulm::KrwDialog::ConfirmEmergencyAddress)
            confirmEmergencyAddressAnswered(true);
        // One answer settles one dialog. An older dialog with the same tag stays in the list until
        // it gets its own answer.
        break;
    }
    // Runs even if no open dialog had the tag; showNextQueuedNotice checks for itself whether
    // another dialog is still open.
    showNextQueuedNotice();
}

// Finds the dialog in the same way as confirmCallback, but tells its receiver nothing: a refused
// deletion simply ends here. An emergency address question does get its answer, as false.
void MainWindow::cancelCallback(int tag)
{
    for (int i = m_OpenDialogs.size() - 1; i >= 0; --i) {
        if (m_OpenDialogs.at(i).tag != tag)
            continue;
        m_OpenDialogs.removeAt(i);
        if (tag == Ulm::KrwDialog::ParkedCallAllLinesBusy && m_PendingDialogTag == 22)
            m_PendingDialogTag = 0;
        if (tag == Ulm::KrwDialog::ConfirmEmergencyAddress)
            confirmEmergencyAddressAnswered(false);
        break;
    }
    showNextQueuedNotice();
}

void MainWindow::showErrorCodeDialog(const QString& code)
{
    using Ulm::KrwProvision::krw_error_handler;
    // A known code has its message shown as the title with no text below. For an unknown code the
    // title comes back empty and stays so, and the general message becomes the text.
    const QString title = krw_error_handler::getErrorMessageForErrorCode(code);
    const QString text = title.isEmpty() ? krw_error_handler::getUnknownErrorMessageForRequestType(
                                               Ulm::KrwNetwork::Enums::NoRequest)
                                         : QString();
    // The error code doubles as the dialog's tag, so "-1002" gives the tag -1002; a code that is
    // not a number becomes 0. OK is passed as the cancel text here and the confirm text is empty,
    // the reverse of the upgrade and file notices.
    showKorvelDialog(code.toInt(), this, title, text, QString(), QStringLiteral("OK"), QLatin1String(kAlertIcon), 22,
                     22);
}

void MainWindow::onShowGenericError()
{
    showErrorCodeDialog(QStringLiteral("-1002"));
}

// An upgrade notice may announce a required upgrade: while another dialog is open it waits.
void MainWindow::onShowAppUpgradePopup(QString title, QString description)
{
    // Each notice goes through the queue, even when nothing is open, so notices appear in the
    // order they arrived.
    m_QueuedUpgradeNotices.append(qMakePair(title, description));
    showNextQueuedNotice();
}

void MainWindow::showNextQueuedNotice()
{
    // Called on arrival of a notice and after each answer. While any dialog is open the queue is
    // left as it is, and the answer to that dialog brings control back here.
    if (isDialogShown() || m_QueuedUpgradeNotices.isEmpty())
        return;
    // One notice is taken per call. With two waiting, the second shows when the first has been
    // answered.
    const QPair<QString, QString> notice = m_QueuedUpgradeNotices.takeFirst();
    showKorvelDialog(Ulm::KrwDialog::AppUpgrade, this, notice.first, notice.second, QStringLiteral("OK"), QString(),
                     QLatin1String(kAlertIcon), 22, 22);
}

void MainWindow::showFileErrorReceived(QString title, QString text)
{
    showKorvelDialog(Ulm::KrwDialog::FileTransferError, this, title, text, QStringLiteral("OK"), QString(),
                     QLatin1String(kAlertIcon), 22, 22);
}

// Keeps at most one line notice up to date. An empty text means the line is back and closes it, a
// further text rewrites the open notice, and a first text raises a new one.
void MainWindow::lineNoticeReceived(QString title, QString text)
{
    if (text.isEmpty()) {
        // The line is up again: the notice goes as if the user had pressed OK.
        if (m_LineNotice)
            QMetaObject::invokeMethod(m_LineNotice, "confirm");
        // Forgotten at once rather than when the scene destroys the dialog, so that an outage
        // following directly raises a new notice instead of writing into one that is closing.
        m_LineNotice.clear();
        return;
    }
    if (m_LineNotice) {
        // Changing the open notice in place keeps repeated outage reports from piling up as
        // separate dialogs.
        m_LineNotice->setProperty("title", title);
        m_LineNotice->setProperty("text", text);
        return;
    }
    // The object is needed for later updates, hence raiseKorvelDialog. The tag is shared with the
    // file error notice; neither has a receiver, so it makes no difference which of the two
    // entries an answer removes.
    m_LineNotice = raiseKorvelDialog(Ulm::KrwDialog::FileTransferError, this, title, text, QStringLiteral("OK"),
                                     QString(), QLatin1String(kAlertIcon), 22, 22);
    if (m_LineNotice)
        m_LineNotice->setObjectName(QStringLiteral("messagingOutageNotice"));
}

// ---- Deleting history entries

void MainWindow::deleteCallLog(QObject* timelineModel) { raiseCatalogueDialog(*this, Ulm::KrwDialog::DeleteCallLog, timelineModel); }
// The object passed in is the one told of the confirmation, so it must have the slot
// handleKrwDialogCallback(DialogTag, DialogAction); without it a confirmed dialog deletes nothing.
void MainWindow::deleteChat(QObject* callbackObj) { raiseCatalogueDialog(*this, Ulm::KrwDialog::DeleteChat, callbackObj); }
void MainWindow::deleteVVM(QObject* callbackObj) { raiseCatalogueDialog(*this, Ulm::KrwDialog::DeleteVoicemail, callbackObj); }

// Asks before deleting and returns while the question is still open. The deletion itself happens
// in deleteVoicemailsConfirmed once the user accepts; with any other answer nothing more runs
// here.
void MainWindow::deleteVoiceMails()
{
    QList<QObject*> selected;
    // The selection is taken from the list the user sees: the timeline normally, the search's
    // calls page while a search is active.
    if (!m_SearchManager || !m_SearchManager->isActive()) {
        if (m_TimelineSelectionHandler)
            selected = m_TimelineSelectionHandler->selection();
    } else if (Utils::Search::SearchPage* calls =
                       m_SearchManager->getPage(Utils::Search::SearchPagesModel::Page::Calls)) {
        // While the search shows, the voicemails are selected on its calls page.
        if (Utils::SelectionHandlerBase* handler = calls->selectionHandler())
            selected = handler->selection();
    } else {
        qCCritical(appUlm).noquote()
            << "condition: ( m_SearchManager->getPage(Utils::Search::SearchPagesModel::Page::Calls) ) failed";
    }
    QStringList ids;
    // Selected objects that are not timeline entries are passed over. If none remain, the method
    // ends without asking anything.
    for (QObject* object : selected)
        if (auto* entry = qobject_cast<Ulm::Models::TimelineEntry*>(object))
            ids << entry->getMessageId();
    if (ids.isEmpty())
        return;
    const QString text = ids.size() > 1 ? tr("Are you sure you want to delete these messages?")
                                        : tr("Are you sure you want to delete this message?");
    const bool onTop = m_Factory && m_Factory->isWindowAlwaysOnTop();
    Dialogs::MessageWindow* dialog = Dialogs::MessageWindow::showQuestion(
        tr("Confirm Deletion"), text, onTop, QDialogButtonBox::Yes | QDialogButtonBox::No, false, false);
    if (!dialog)
        return;
    // The ids travel on the dialog itself, so the deletion covers what was selected when the
    // question came up, even if the selection changes meanwhile or the entry objects go away.
    dialog->setProperty("entryIds", ids);
    ULM_CONNECT(dialog, &Dialogs::MessageWindow::messageAccepted, this, &MainWindow::deleteVoicemailsConfirmed);
}

// Handles calls and chats and ignores entries of other types. The model is told the id first,
// because the dialog's answer carries just a tag and an action and the model could not tell from
// it which entry is meant.
void MainWindow::deleteHistoryEntry(QObject* object)
{
    auto* entry = qobject_cast<Ulm::Models::TimelineEntry*>(object);
    if (!entry || !m_TimelineModel)
        return;
    if (entry->getType() == Ulm::Models::TimelineEntry::Call) {
        m_TimelineModel->setTimelineEntryToBeDeleted(entry->getMessageId());
        deleteCallLog(m_TimelineModel);
    } else if (entry->getType() == Ulm::Models::TimelineEntry::Chat) {
        // A chat is named by its chat id, a call above by its message id; mixing them up would
        // leave the model looking for an id of the wrong kind.
        m_TimelineModel->setTimelineEntryToBeDeleted(entry->getChatId());
        deleteChat(m_TimelineModel);
    }
}

void MainWindow::deleteVoicemailsConfirmed()
{
    // sender() is set only while this runs as a slot of the dialog's signal. Called directly, the
    // method finds no dialog and deletes nothing.
    auto* dialog = qobject_cast<Dialogs::MessageWindow*>(sender());
    if (!dialog || !m_TimelineModel)
        return;
    const QStringList ids = dialog->property("entryIds").toStringList();
    for (const QString& id : ids)
        m_TimelineModel->deleteVoiceMail(id);
}

void MainWindow::deleteVoicemailsFailed()
{
    if (m_TimelineUiHelper)
        m_TimelineUiHelper->showDeleteMessagesError(m_Factory && m_Factory->isWindowAlwaysOnTop());
}

void MainWindow::settingVoicemailsReadStatusFailed()
{
    if (m_TimelineUiHelper)
        m_TimelineUiHelper->showMarkMessagesError(m_Factory && m_Factory->isWindowAlwaysOnTop());
}

namespace {

// The session of a communication tab, or null for another kind of tab or a session that is gone.
Ulm::Controllers::CommunicationSession* sessionOfTab(Utils::TabData* tab)
{
    auto* uiData = qobject_cast<Utils::CommunicationSessionUiData*>(tab);
    return uiData ? uiData->getSession() : nullptr;
}

} // namespace

// Open call sessions and chat tabs of deleted entries close with them.
void MainWindow::deleteTimelineCallIds(const QList<int>& ids)
{
    qCInfo(appUi) << "Should close Window";
    Models::TabbedCommunicationsModel* tabs = m_CommsWindowManager ? m_CommsWindowManager->tabbedCommunicationsModel() : nullptr;
    if (!tabs || tabs->count() == 0)
        return;
    for (int row = 0; row < tabs->count(); ++row) {
        Ulm::Controllers::CommunicationSession* session = sessionOfTab(tabs->tabAt(row));
        // Sessions with a chat are left alone here; deleteTimelineChatIds closes those by chat id.
        if (!session || session->getChat())
            continue;
        // The ids are matched against the contact of the session, so each session without a chat
        // that belongs to a deleted contact id is closed.
        const Ulm::Contacts::ContactPtr contact = session->getContact();
        if (!contact)
            continue;
        // A session closes later; its tab goes when the core destroys it.
        for (int id : ids)
            if (id == contact->getIntId())
                session->close();
    }
}

void MainWindow::deleteTimelineChatIds(const QStringList& ids)
{
    qCInfo(appUi) << "Should close Window";
    Models::TabbedCommunicationsModel* tabs = m_CommsWindowManager ? m_CommsWindowManager->tabbedCommunicationsModel() : nullptr;
    if (!tabs || tabs->count() == 0)
        return;
    qCDebug(appUi) << "TabbedModel row count" << tabs->count();
    // Only the tabs of the deleted conversations close: a draft ("newConversation") stays open
    // unless a deletion names it, and a deletion naming it closes nothing else.
    QStringList tabChatIds;
    QList<Ulm::Controllers::CommunicationSession*> sessions;
    for (int row = 0; row < tabs->count(); ++row) {
        Ulm::Controllers::CommunicationSession* session = sessionOfTab(tabs->tabAt(row));
        Ulm::Controllers::ChatInterface* chat = session ? session->getChatInterface() : nullptr;
        // A tab without a chat still adds an entry, a null string here and a session that may be
        // null below, so that the index in both lists stays equal to the tab's row.
        tabChatIds << (chat ? chat->chatId() : QString());
        sessions << session;
    }
    // Tabs and sessions are resolved before the first removal, because each removal shifts the
    // rows behind it. The guarded pointers turn null if closing one tab destroys another tab or a
    // session.
    QList<QPair<QPointer<Utils::TabData>, QPointer<Ulm::Controllers::CommunicationSession>>> closing;
    for (int row : chatTabsToClose(ids, tabChatIds))
        closing.append({tabs->tabAt(row), sessions.at(row)});
    // The tab goes first and the chat is closed after it. Each pointer is tested just before use,
    // since removing the tab may already have ended the session.
    for (const auto& entry : qAsConst(closing)) {
        if (entry.first)
            tabs->removeTab(entry.first);
        if (entry.second)
            entry.second->closeChat();
    }
}

// Returns the rows whose chat id is named, in ascending order. For ids {"a", "c"} and tabs {"a",
// null, "c"} that is 0 and 2. An id listed twice still gives its row once, and two tabs with the
// same chat id give both rows.
QList<int> MainWindow::chatTabsToClose(const QStringList& ids, const QStringList& tabChatIds)
{
    QList<int> rows;
    for (int row = 0; row < tabChatIds.size(); ++row) {
        const QString& chatId = tabChatIds.at(row);
        // Qt treats a null string as equal to an empty one. Without the null check, an empty id in
        // the list would select each tab that has no chat.
        if (!chatId.isNull() && ids.contains(chatId))
            rows << row;
    }
    return rows;
}

void MainWindow::onSetNumberOfVMsToBeDeleted()
{
    qCDebug(appUi) << "====== Current index (before): " << m_CurrentVmDeleteIndex;
    // -1 means that no failure has been reported yet. The first failed deletion shows the error
    // and sets 0, which keeps further failures quiet until this runs again.
    m_CurrentVmDeleteIndex = -1;
    qCDebug(appUi) << "====== Current index (after): " << m_CurrentVmDeleteIndex;
}

void MainWindow::onDeletedVoicemailMessage(const QString& id, Ulm::Communications::DeleteStatus status)
{
    qCInfo(appUi) << "";
    if (!m_TimelineModel)
        return;
    qCDebug(appUi) << "****** VVM Status in mainfunction: " << int(status);
    // The panel lets go of the voicemail, and its playback stops, before the entry is taken out of
    // the timeline. This happens whatever the status is.
    removeSelectedItemFromPanelC({id});
    QPointer<Ulm::Models::Timeline> timeline = m_TimelineModel;
    // The timeline is updated 100 ms later. The guarded pointer covers a model destroyed in that
    // time, and with this as context the timer does not fire once the window is gone.
    QTimer::singleShot(100, this, [timeline, id, status] {
        if (timeline)
            timeline->removeVoiceMailMessage(id, status);
    });
    qCDebug(appUi).nospace() << "====== Current index: " << m_CurrentVmDeleteIndex << ", Status - " << int(status);
    // Compares with -1 so that a batch in which several deletions fail raises one error and not
    // one for each voicemail.
    if (status == Ulm::Communications::DeleteFailed && m_CurrentVmDeleteIndex == -1) {
        emit showKrwError(QStringLiteral("-1002"), QString(), Ulm::KrwNetwork::Enums::NoRequest);
        m_CurrentVmDeleteIndex = 0;
    }
}

// ---- Marking and the entry of the right-hand panel

void MainWindow::setmarkHistorySelectionIndex(int index)
{
    qCInfo(appUi) << "setmarkHistorySelectionIndex " << index;
    m_markHistorySelectionIndex = index;
    // The conversation is remembered beside its row so that keepMarkedConversation can find it
    // again. A negative index clears it, and an index past the end gives null as well.
    m_MarkedConversation =
        m_TimelineModel && index >= 0
            ? m_TimelineModel->getTimelineEntryForType(Ulm::Models::TimelineEntry::Chat).value(index)
            : nullptr;
    emit chatHistorySelectionChanged();
}

// Moves the mark after the list has changed. If row 2 was marked and a new conversation appears
// above it, the search finds the same entry at row 3 and marks that. If the entry is no longer
// listed, the mark stays as it was.
void MainWindow::keepMarkedConversation()
{
    if (!m_TimelineModel || !m_MarkedConversation)
        return;
    const int row = m_TimelineModel->getTimelineEntryForType(Ulm::Models::TimelineEntry::Chat)
                        .indexOf(static_cast<Ulm::Models::TimelineEntry*>(m_MarkedConversation.data()));
    if (row >= 0 && row != m_markHistorySelectionIndex)
        markTimelineRow(row);
}

// Sets the mark and the selection handler's current row together, so that moving the selection by
// keyboard continues from the marked row.
void MainWindow::markTimelineRow(int row)
{
    setmarkHistorySelectionIndex(row);
    if (m_TimelineSelectionHandler)
        m_TimelineSelectionHandler->setCurrentIndex(row);
}

// Marks the first single chat whose first number equals the given one. The strings must match
// exactly; unlike sameCallNumber, this does not reduce them to digits. Without a match the present
// mark stays.
void MainWindow::markHistorySelection(QString number)
{
    if (!m_TimelineModel)
        return;
    int position = 0;
    for (Ulm::Models::TimelineEntry* entry : m_TimelineModel->getTimelineEntryForType(Ulm::Models::TimelineEntry::Chat)) {
        if (!entry)
            continue;
        if (entry->getSubType() != Ulm::Models::TimelineEntry::GroupChat) {
            const QStringList numbers = entry->getEntryPhoneNumbers();
            qCInfo(appUi) << "Timeline entry numbers:" << numbers;
            if (!numbers.isEmpty() && numbers.first() == number
                && entry->getSubType() == Ulm::Models::TimelineEntry::SingleChat) {
                markTimelineRow(position);
                return;
            }
        }
        // Chats of other kinds are counted too, because the mark is a row of the whole chat list:
        // a single chat listed after one group chat is row 1, not 0.
        ++position;
    }
}

// The counterpart for group chats, matching the whole set of participants' numbers instead of one
// number. Single chats are passed over but still counted.
void MainWindow::markHistorySelection(QStringList numbers)
{
    if (!m_TimelineModel)
        return;
    int position = 0;
    for (Ulm::Models::TimelineEntry* entry : m_TimelineModel->getTimelineEntryForType(Ulm::Models::TimelineEntry::Chat)) {
        if (!entry)
            continue;
        if (entry->getSubType() != Ulm::Models::TimelineEntry::SingleChat) {
            qCInfo(appUi) << "Timeline entry numbers:" << entry->getEntryPhoneNumbers();
            // Just the result 1 of check_lists counts as a match; with any other value the search
            // goes on to the next entry.
            if (entry->getSubType() == Ulm::Models::TimelineEntry::GroupChat
                && Ulm::KrwProvision::krw_util::check_lists(entry->getEntryPhoneNumbers(), numbers) == 1) {
                markTimelineRow(position);
                return;
            }
        }
        ++position;
    }
}

// Marks the row of the chat that is active in the controller; the message data passed in is not
// used to find it.
void MainWindow::conversationUpdated(const Ulm::Data::MessageWithContext::Data& data)
{
    if (QObject* root = rootObject()) {
        QObject* activeView = root->findChild<QObject*>(QStringLiteral("activeView"));
        // The mark is left alone when the scene reports a view other than the chat history. If
        // that view object cannot be found, the method carries on as if the chat history were
        // showing.
        if (activeView && activeView->property("state").toString() != QLatin1String("chatHistoryView")) {
            qCDebug(appUi) << "Chat Tab is not selected so don't selected message conversation.";
            return;
        }
    }
    Ulm::Controllers::KrwChatController* chats = m_Session ? m_Session->krwChatController() : nullptr;
    if (!chats || !m_TimelineModel)
        return;
    const QString activeChatId = chats->getCurrentActiveChatId();
    int position = 0;
    for (Ulm::Models::TimelineEntry* entry : m_TimelineModel->getTimelineEntryForType(Ulm::Models::TimelineEntry::Chat)) {
        if (!entry)
            continue;
        qCInfo(appUi).nospace() << "Timeline entry chat id:" << entry->getChatId();
        if (entry->getChatId() == activeChatId) {
            markTimelineRow(position);
            return;
        }
        ++position;
    }
}

void MainWindow::conversationLoaded(const Ulm::Data::MessageWithContext::Data& data)
{
    QObject* root = rootObject();
    if (!root || !QMetaObject::invokeMethod(root, "conversationFinishedLoading"))
        qCCritical(appUlm).noquote() << "QMetaObject::invokeMethod(rootObject(), \"conversationFinishedLoading\") failed";
}

// Plays the sound, finds or makes a contact for the sender, then hands the message to the scene.
// The sound comes first and does not depend on a contact being found.
void MainWindow::chatMessageReceived(QString sender, QStringList receivers, QString message)
{
    // The message sound (none during a call or while message alerts are muted).
    if (Utils::WindowManagerChatHelper* chats = m_CommsWindowManager ? m_CommsWindowManager->chatHelper() : nullptr)
        chats->playIncomingMessageSound();
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    Ulm::Contacts::ContactPtr contact;
    if (contacts) {
        contact = contacts->lookup(sender, false);
        if (!contact)
            contact = contacts->lookup(sender, true);
        if (!contact) {
            // One temporary contact per unknown sender, kept while a toast or a tab shows it.
            contact = m_TemporaryChatContacts.value(sender);
            if (!contact) {
                // Reached when neither lookup nor an earlier message from this sender supplied a
                // contact. The new one carries nothing but the temporary flag and the sender's
                // address.
                contact = contacts->createContact(-1);
                contact->setTemporary(true);
                contact->setPropertyValue(90, QStringList{sender});
                // Keyed by the sender's address, so further messages from the same sender reuse
                // this contact instead of creating one for each message.
                m_TemporaryChatContacts.insert(sender, contact);
            }
        }
        // Old temporary contacts are cleared out with each message. The sender's own is exempt,
        // since its toast is raised only below and nothing yet shows it as in use.
        dropUnusedTemporaryChatContacts(sender);
    }
    QObject* root = rootObject();
    // The scene receives a plain pointer, which does not keep the contact alive; for a temporary
    // contact the map entry does that. Without a contacts manager the pointer is null and the
    // message is still shown under its address.
    if (!root
        || !QMetaObject::invokeMethod(root, "chatMessageReceived", Q_ARG(QVariant, message), Q_ARG(QVariant, sender),
                                      Q_ARG(QVariant, QVariant::fromValue<QObject*>(contact.data())),
                                      Q_ARG(QVariant, receivers)))
        qCCritical(appUlm).noquote()
            << "QMetaObject::invokeMethod(rootObject(), \"chatMessageReceived\", Q_ARG(QVariant, message), "
               "Q_ARG(QVariant, senderAddress), Q_ARG(QVariant, senderContact), Q_ARG(QVariant, receiverAddresses)) "
               "failed";
}

// Collects the contacts that open tabs and toasts show, then drops each temporary contact that is
// not among them. The one filed under keep stays in any case.
void MainWindow::dropUnusedTemporaryChatContacts(const QString& keep)
{
    QSet<const QObject*> used;
    if (Models::TabbedCommunicationsModel* tabs =
                m_CommsWindowManager ? m_CommsWindowManager->tabbedCommunicationsModel() : nullptr) {
        for (int row = 0; row < tabs->count(); ++row) {
            Ulm::Controllers::CommunicationSession* session = sessionOfTab(tabs->tabAt(row));
            if (session && session->getContact())
                used.insert(session->getContact().data());
        }
    }
    if (QObject* root = rootObject()) {
        // The scene lists its open toasts in a property, and each toast names its contact. The set
        // holds addresses for comparison only and does not own the contacts.
        for (const QVariant& toast : root->property("openChatToasts").toList())
            if (QObject* window = toast.value<QObject*>())
                used.insert(window->property("contact").value<QObject*>());
    }
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    for (auto it = m_TemporaryChatContacts.begin(); it != m_TemporaryChatContacts.end();) {
        if (it.key() == keep || used.contains(it.value().data())) {
            ++it;
            continue;
        }
        // The core frees the contact once nothing holds it.
        if (contacts)
            contacts->disposeContact(it.value().data());
        // erase returns the entry after the removed one, which is why the loop header has no
        // increment and the branch that keeps an entry steps forward itself.
        it = m_TemporaryChatContacts.erase(it);
    }
}

void MainWindow::onResetSelfBadgeCount(QString conversationId)
{
    qCDebug(appUi) << "**** MARK MSG READ API: 1 onResetSelfBadge for Conv - " << conversationId;
    if (!m_TimeEntrySource)
        return;
    qCDebug(appUi) << "**** MARK MSG READ API: 2 nResetSelfBadge for Conv - " << conversationId;
    auto* chat = qobject_cast<Ulm::Models::TimelineEntryChat*>(m_TimeEntrySource.data());
    // Messages are marked as read just for the conversation now on show. A reset for any other
    // conversation changes nothing.
    if (!chat || chat->getConversationId() != conversationId)
        return;
    if (Ulm::Communications::KrMessageHandler* messages = chatMessageHandler(m_Session.data()))
        messages->markAllMessagesReadForConversation(conversationId);
}

void MainWindow::krwMarkMessageAsRead(QString messageId)
{
    if (Ulm::Communications::KrMessageHandler* messages = m_Session ? m_Session->krChatSession() : nullptr)
        messages->markMessageAsRead(messageId);
}

void MainWindow::krwRefreshTimeline()
{
    if (m_TimelineModel)
        m_TimelineModel->refreshUI();
}

void MainWindow::krwRefreshTimelineRow(int index)
{
    if (m_TimelineModel)
        m_TimelineModel->refreshRow(index);
}

void MainWindow::moveSelection(bool up)
{
    moveSelection(up, false, false);
}

void MainWindow::moveSelection(bool up, bool contact)
{
    moveSelection(up, contact, false);
}

// The contact flag wins over the timeline flag, and with neither set the active list is moved. The
// two shorter overloads fill the missing flags with false.
void MainWindow::moveSelection(bool up, bool contact, bool timeline)
{
    Utils::SelectionHandlerBase* handler = contact    ? static_cast<Utils::SelectionHandlerBase*>(m_ContactSelectionHandler)
                                           : timeline ? static_cast<Utils::SelectionHandlerBase*>(m_TimelineSelectionHandler)
                                                      : static_cast<Utils::SelectionHandlerBase*>(m_ActiveSelectionHandler);
    if (handler)
        handler->moveSelection(up);
}

// Makes an entry the one on show. Voicemails and chats are kept as the source, while voicemails,
// BLF and meeting entries go to the action provider. Null or an object of another type just clears
// the source.
void MainWindow::krwSetTimeEntrySource(QObject* entry)
{
    // Has to come before the source is cleared, because it reads the source to find the voicemail
    // that is playing.
    stopPlayingVoicemailMediaIfApplicable();
    m_TimeEntrySource = nullptr;
    auto* provider = m_ActionsProvider.data();
    if (auto* voicemail = qobject_cast<Ulm::Models::TimelineEntryVoiceMail*>(entry)) {
        m_TimeEntrySource = voicemail;
        if (provider)
            provider->setActionSource(voicemail);
    } else if (auto* blf = qobject_cast<Ulm::Models::TimelineEntryBLF*>(entry)) {
        if (provider)
            provider->setActionSource(blf);
    } else if (auto* meeting = qobject_cast<Ulm::Models::TimelineEntryMeetings*>(entry)) {
        if (provider)
            provider->setActionSource(meeting);
    } else if (auto* chat = qobject_cast<Ulm::Models::TimelineEntryChat*>(entry)) {
        // The action provider is not told about a chat and keeps the source it had.
        m_TimeEntrySource = chat;
    }
}

void MainWindow::krwSetActiveChatEntry(QObject* entry) { krwSetTimeEntrySource(entry); }

void MainWindow::showPanel(QObject* entry, int actionId)
{
    Ulm::Actions::Provider* provider = m_ActionsProvider.data();
    if (!provider)
        return;
    // Set before the action is triggered, so that a voicemail, BLF or meeting action runs with
    // this entry as its source and not the previous one.
    krwSetTimeEntrySource(entry);
    if (Ulm::Actions::Action* action = provider->getActionById(Ulm::Actions::Action::Id(actionId)))
        action->trigger(Ulm::Actions::ActionData(actionId));
}

void MainWindow::krwShowVVMPanel(QObject*, QObject* entry) { showPanel(entry, Ulm::Actions::Action::ShowVoicemailPanel); }
void MainWindow::krwShowBLFPanel(QObject*, QObject* entry) { showPanel(entry, Ulm::Actions::Action::ShowBlfPanel); }
void MainWindow::krwShowMeetingRoomPanel(QObject* entry) { showPanel(entry, Ulm::Actions::Action::ShowMeetingRoomPanel); }

void MainWindow::onClearSelectedTimelineEntry()
{
    m_TimeEntrySource = nullptr;
}

void MainWindow::setSelectedText(QString selectedText)
{
    if (m_Session)
        m_Session->setSelectedClipboardText(selectedText);
    // The selected text stays out of the log: only its length.
    qCInfo(appUi).noquote() << QStringLiteral("setSelectedText of %1 characters").arg(selectedText.size());
}

// Returns the width of the last line and the height of the whole text, wrapped at the given width:
// the point where the text ends.
QPoint MainWindow::findTextPoint(QString text, QFont font, int width)
{
    // Tags would otherwise be measured as visible characters and make the lines too long.
    const QString plain = QString(text).remove(QRegExp(QStringLiteral("<[^>]*>")));
    const QFontMetrics metrics(font);
    // Just the width limits the layout; the rectangle starts with height 0 and grows by as many
    // lines as the wrapping needs.
    const auto measure = [&](const QString& part) { return metrics.boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, part); };
    const QRect whole = measure(plain);
    const int height = whole.height();
    // Up to 20 pixels counts as a single line, so the whole text is the last line and its full
    // width is the answer.
    if (height <= 20)
        return QPoint(whole.width(), height);
    QStringList words = plain.split(QLatin1Char(' '));
    QString remaining;
    if (height >= 40) {
        // Drop words from the end until the rest ends at least one line higher.
        while (!words.isEmpty()) {
            // With a height of 48, words go one by one until the rest measures 28 or less. What
            // was dropped by then is the last line, including the word that first caused the wrap.
            words.removeLast();
            remaining = words.join(QLatin1Char(' ')) + QLatin1Char(' ');
            if (measure(remaining).height() <= height - 20)
                break;
        }
    }
    // remaining is a prefix of the text including the blank after it. For "one two three" with
    // "one two " remaining, 13 - 8 leaves the last 5 characters, "three". For heights between 20
    // and 40 nothing was dropped and the whole text is measured.
    const QString lastLine = plain.right(plain.size() - remaining.size());
    return QPoint(measure(lastLine).width(), height);
}

// ---- Voicemail playback and its temporary files

void MainWindow::stopPlayingVoicemailMediaIfApplicable()
{
    if (!m_TimeEntrySource)
        return;
    qCDebug(appUi) << "krwSetTimeEntrySource Source: " << m_TimeEntrySource.data();
    auto* voicemail = qobject_cast<Ulm::Models::TimelineEntryVoiceMail*>(m_TimeEntrySource.data());
    if (voicemail && (voicemail->getMediaState() == Ulm::Models::TimelineEntryVoiceMail::MediaPlaying
                      || voicemail->getMediaState() == Ulm::Models::TimelineEntryVoiceMail::MediaPaused))
        voicemail->stopMedia();
}

// A folder of the user's own, never one with a fixed name in the shared temporary folder.
QString MainWindow::temporaryVvmFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Qt gives an empty path where there is no runtime directory, and QDir reads an empty path as
    // the current directory; the cache folder takes its place.
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return QDir(base).filePath(QStringLiteral("vtmp"));
}

// Runs on a pool thread, so it works from the id it is given and touches no member of the window.
// An empty id clears the whole folder.
void MainWindow::removeTemporaryVvmFiles(const QString& keepEntryId)
{
    const QString path = temporaryVvmFolder();
    qCDebug(appUi) << "Remove temp files from " << path;
    const QFileInfo folder(path);
    // Has to be the first test: exists(), ownerId() and isDir() look through a link at its target
    // and would describe a different folder.
    if (folder.isSymLink()) {
        // A link in the folder's place is removed itself, never followed.
        QFile::remove(path);
    } else if (folder.exists() && folder.ownerId() != ::getuid()) {
        qCWarning(appUi) << "Temporary directory is not the user's own folder; left alone";
    } else if (folder.isDir()) {
        qCDebug(appUi) << "Temporary directory exists";
        // Every name starts with the empty string, so without this separate case an empty id would
        // keep each file instead of removing them all.
        if (keepEntryId.isEmpty()) {
            QDir(path).removeRecursively();
        } else {
            // The files of the voicemail on show stay while it may play.
            QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            // Lists the top level only; subfolders are removed as a whole below.
            while (it.hasNext()) {
                const QFileInfo info(it.next());
                // Files belong to a voicemail by name prefix, so its files stay whatever suffix
                // follows the id.
                if (info.fileName().startsWith(keepEntryId))
                    continue;
                // A link to a folder also reports isDir(). It goes to the branch that removes the
                // link, so the contents of its target are not deleted.
                if (info.isDir() && !info.isSymLink())
                    QDir(info.filePath()).removeRecursively();
                else
                    QFile::remove(info.filePath());
            }
        }
        qCDebug(appUi) << "Temporary directory deleted";
    }
    qCDebug(appUi) << "End of remove temporary VVM files";
}

void MainWindow::startRemovingTemporaryVvmFiles()
{
    // The id is read here, on the window's thread, and copied into the task. The worker must not
    // touch the timeline entry, which may change or vanish while files are being removed.
    QString keep;
    if (auto* voicemail = qobject_cast<Ulm::Models::TimelineEntryVoiceMail*>(m_TimeEntrySource.data()))
        keep = voicemail->getMessageId();
    QtConcurrent::run(QThreadPool::globalInstance(), [keep] { removeTemporaryVvmFiles(keep); });
}

void MainWindow::addVoicemailList(QList<Ulm::Data::Call::TimeLineInfo*> list)
{
    if (m_TimelineModel)
        m_TimelineModel->voiceMailListReceived(list);
}

void MainWindow::autoSaveVoicemails(bool save)
{
    if (Ulm::Data::UserLocalDataDb* data = userData())
        Ulm::Setting::Settings::setKrwAutoSaveVoicemails(data, save);
    emit autoSaveVoicemailChanged();
}

void MainWindow::voiceMailNotifyChanged(bool on)
{
    // While notification is on, requests to fetch voicemails do not reach the timeline. Switching
    // it off connects them again.
    if (on) {
        if (m_TimelineModel)
            disconnect(this, &MainWindow::fetchVoiceMails, m_TimelineModel, &Ulm::Models::Timeline::fetchVoiceMails);
        return;
    }
    if (!m_TimelineModel)
        return;
    // A unique connection, so switching off twice in a row does not make each request fetch the
    // voicemails twice.
    ULM_UNIQUE_CONNECT(this, &MainWindow::fetchVoiceMails, m_TimelineModel, &Ulm::Models::Timeline::fetchVoiceMails);
}

// ---- The communication area

void MainWindow::removeAllCommunications()
{
    // Playback is stopped while the source is still known; after the next line there would be no
    // way to find the voicemail.
    stopPlayingVoicemailMediaIfApplicable();
    m_TimeEntrySource = nullptr;
    // The panel and the mark are cleared even when no tab is open, which is why this stands before
    // the check of the tabs.
    setmarkHistorySelectionIndex(-1);
    Models::TabbedCommunicationsModel* tabs = m_CommsWindowManager ? m_CommsWindowManager->tabbedCommunicationsModel() : nullptr;
    if (!tabs || tabs->count() == 0)
        return;
    const int before = tabs->count();
    // Closing a tab changes the model: the tabs open now, in order, each asked once (a tab with
    // unsaved input may ask the user and stay). A session whose call is under way keeps its tab:
    // closing it would end the call, which the user did not ask for.
    QList<QPointer<Utils::TabData>> open;
    // Guarded pointers, because closing one tab may destroy another that is still waiting in the
    // list.
    for (int row = 0; row < before; ++row)
        open << tabs->tabAt(row);
    for (const QPointer<Utils::TabData>& tab : open) {
        if (!tab)
            continue;
        if (Models::TabbedCommunicationsModel::hasCallInProgress(tab)) {
            qCInfo(appUi) << "A tab with a call in progress stays open";
            continue;
        }
        tab->closeUi();
    }
    // Sent only if at least one tab has gone by now. Tabs with a call, or that stay after being
    // asked, do not count as a change.
    if (tabs->count() != before)
        emit tabs->countChanged(tabs->count());
}

void MainWindow::removeSelectedItemFromPanelC(QStringList ids)
{
    auto* voicemail = qobject_cast<Ulm::Models::TimelineEntryVoiceMail*>(m_TimeEntrySource.data());
    // Deleting some other voicemail leaves the area as it is. If the one on show is among the ids,
    // the whole area is cleared, not just its panel.
    if (voicemail && ids.contains(voicemail->getMessageId()))
        removeAllCommunications();
}

// Looks in the active chat alone. An empty string comes back when the session, the chat or its
// message model is missing.
QString MainWindow::getMessageSource(QString messageId, bool isGroupChat)
{
    Ulm::Controllers::KrwChatController* chats = m_Session ? m_Session->krwChatController() : nullptr;
    if (!chats)
        return QString();
    Ulm::Controllers::KrwChat* chat = chats->getKrwChat(chats->getCurrentActiveChatId(), isGroupChat);
    Ulm::Models::ChatModel* messages = chat ? chat->getMessageModel() : nullptr;
    return messages ? messages->getMessageSource(messageId) : QString();
}

// ---- Forwarding and attachments

void MainWindow::onForwardMessage(QString messageText)
{
    qCInfo(appUi) << "ForWard Message";
    QString forwarded = QStringLiteral("Fw: ") + messageText;
    // Line breaks become real ones for the plain text of a new message: "a<br>b" is sent on as
    // "Fw: a", a new line and "b".
    emit msgForward(forwarded.replace(QStringLiteral("<br>"), QStringLiteral("\n")));
}

void MainWindow::onForwardAttachment(QString attachmentPath)
{
    qCInfo(appUi) << "Forward Attachment";
    // The path goes out through the same signal as message text, without the "Fw: " prefix.
    emit msgForward(attachmentPath);
}

void MainWindow::forwardAttachment(QString attachmentId)
{
    // The record is fetched and released; nothing is forwarded from here.
    if (Ulm::Communications::KrMessageHandler* messages = chatMessageHandler(m_Session.data()))
        (void)messages->getAttachment(attachmentId);
}

QString MainWindow::getAttachmentFilename(QString attachmentPath) { return QFileInfo(attachmentPath).fileName(); }

QString MainWindow::krwGetFileSuffix(QString path)
{
    const QFileInfo info(path);
    // Gives what follows the last dot, so "a.tar.gz" yields "gz". A file that exists without a
    // suffix yields an empty string, which callers can tell apart from FILENOTFOUND.
    return info.exists() ? info.suffix() : QStringLiteral("FILENOTFOUND");
}

QString MainWindow::krwGetFileSize(QString path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("FILENOTFOUND");
    float size = float(info.size());
    QString unit = QStringLiteral("bytes");
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    // Divides until the value drops below 1024 or the units run out: 1536 becomes "1.5 KB", 1023
    // stays "1023.0 bytes", and anything beyond terabytes is still given in TB.
    for (const char* next : units) {
        if (size < 1024.0f)
            break;
        unit = QLatin1String(next);
        size = size * (1.0f / 1024.0f);
    }
    QString number;
    number.setNum(size, 'f', 1);
    return number + QLatin1Char(' ') + unit;
}

QString MainWindow::proposedAttachmentPath(const QString& folder, const QString& fileName)
{
    // The name comes from the sender: only its last part counts, and it must name a file.
    const QString name = QFileInfo(fileName).fileName();
    // "../../notes.txt" has already been cut to "notes.txt". What is refused here are names with
    // no usable last part, such as one ending in a slash; the caller then shows no dialog.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    const QDir dir(folder);
    const QString proposal = dir.filePath(name);
    if (!QFileInfo::exists(proposal))
        return proposal;
    const QStringList parts = name.split(QLatin1Char('.'));
    const QString base = parts.first();
    const QString extension = parts.size() > 1 ? QLatin1Char('.') + parts.last() : QString();
    // Counts up to the first free name: with "report.pdf" and "report (1).pdf" present it proposes
    // "report (2).pdf". A name without a dot gets no extension, as in "README (1)".
    for (int n = 1;; ++n) {
        const QString candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Copies source over target and returns true only when the whole copy is in place. On an earlier
// failure the temporary file removes itself when it goes out of scope, and the target is
// untouched.
bool MainWindow::saveFileReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Written beside the target, then put in its place: the old file stays until the copy is whole.
    QTemporaryFile copy(QFileInfo(target).absolutePath() + QStringLiteral("/.attachment-XXXXXX"));
    // The copy is created in the target's own folder because rename() works only within one file
    // system.
    if (!copy.open())
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = in.read(buffer, sizeof buffer);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        // A short write, on a full disk for example, counts as a failure, so a truncated copy does
        // not replace the target.
        if (copy.write(buffer, read) != read)
            return false;
    }
    // flush() hands Qt's buffer to the system and fsync() forces it to the disk. Both come before
    // the rename; otherwise a crash could leave the new name pointing to incomplete data.
    if (!copy.flush() || ::fsync(copy.handle()) != 0)
        return false;
    // The saved file is readable and writable by its owner alone, whatever permissions the
    // replaced file had.
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The system's rename() replaces an existing target in one step, whereas QFile::rename refuses
    // to overwrite. Both paths are converted to the encoding of the file system.
    if (::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    // The file now lives under the target name, so the temporary object must not try to delete
    // anything when it is destroyed.
    copy.setAutoRemove(false);
    return true;
}

void MainWindow::showSaveAttachmentDialog(QString fileName, QString originalPath)
{
    Ulm::Data::UserLocalDataDb* data = userData();
    if (!data)
        return;
    const QString proposal =
        proposedAttachmentPath(Ulm::Setting::Settings::getKrwAttachmentDownloadLocation(data), fileName);
    if (proposal.isEmpty()) {
        qCWarning(appUi) << "Attachment name is not a file name:" << fileName;
        return;
    }
    // A saveFileDialog function, if set, is asked in place of Qt's dialog. Either way an empty
    // answer means that the user cancelled.
    const QString picked = saveFileDialog ? saveFileDialog(proposal)
                                          : QFileDialog::getSaveFileName(nullptr, tr("Save Attachment As"), proposal);
    if (picked.isEmpty())
        return;
    // The proposal avoids names already taken, but the user may still pick an existing file, which
    // is then replaced. A failed copy is reported with the chosen path.
    if (!saveFileReplacing(originalPath, picked))
        showKorvelDialog(Ulm::KrwDialog::FileTransferError, this, tr("Save Attachment As"),
                         tr("The attachment could not be saved to %1.").arg(picked), QStringLiteral("OK"), QString(),
                         QLatin1String(kAlertIcon), 22, 22);
}

void MainWindow::decryptAttachmentInTempFile(QString attachmentID)
{
    Ulm::Communications::KrMessageHandler* messages = chatMessageHandler(m_Session.data());
    if (!messages)
        return;
    const KorvelMessaging::Data::KrAttachment attachment = messages->getAttachment(attachmentID);
    messages->decryptAttachment(attachment);
}

void MainWindow::krwOpenURL(QString url)
{
    const QUrl target(url, QUrl::TolerantMode);
    const QString scheme = target.scheme().toLower();
    // Only web links go to the desktop, since openUrl would hand other schemes, such as file:, to
    // whatever program is registered for them. A link without a scheme, such as "example.org", is
    // refused too. The log names just the scheme, not the address.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qCWarning(appUi) << "Not opening a link of scheme" << scheme;
        return;
    }
    QDesktopServices::openUrl(target);
}

// ---- Calls under way for a number

bool MainWindow::sameCallNumber(const QString& callNumber, const QString& number)
{
    const QString a = digitsOf(callNumber);
    const QString b = digitsOf(number);
    // A caller shown as "anonymous" has no digits. Without this check two such callers would
    // compare equal as empty strings.
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    // A national number and its international form: the shorter is the tail of the longer.
    const QString& shorter = a.size() < b.size() ? a : b;
    const QString& longer = a.size() < b.size() ? b : a;
    // "+1 555 010 0199" gives 15550100199, which ends with the 5550100199 of "555 010 0199", so
    // the two match. The minimum of seven digits keeps a short extension such as 0199 from
    // matching each number that ends with it.
    return shorter.size() >= 7 && longer.endsWith(shorter);
}

// Returns the matching calls in the controller's order. An empty number or a missing session gives
// an empty list, which isActiveOnCallForPhoneNumber reads as no call.
QList<QObject*> MainWindow::callsForNumber(const QString& number) const
{
    QList<QObject*> found;
    Ulm::Controllers::CallController* calls = m_Session ? m_Session->callController() : nullptr;
    if (!calls || number.isEmpty())
        return found;
    for (Ulm::MediaEngine::CallBasePtr* call : calls->getCalls())
        if (sameCallNumber(call->getPhoneNumber(), number))
            found << call;
    return found;
}

bool MainWindow::isActiveOnCallForPhoneNumber(QString number) { return !callsForNumber(number).isEmpty(); }

QString MainWindow::getActiveOnCallIconForPhoneNumber(QString number)
{
    const QList<QObject*> calls = callsForNumber(number);
    if (calls.isEmpty())
        return QString();
    // The first match decides the icon when several calls fit the number. The cast back holds
    // because callsForNumber puts nothing but calls into the list.
    return static_cast<Ulm::MediaEngine::CallBasePtr*>(calls.first())->isIncoming() ? QStringLiteral("recieved-call")
                                                                                   : QStringLiteral("placed-call");
}

} // namespace QML
