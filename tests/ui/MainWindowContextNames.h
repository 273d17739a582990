/*
 * Gives UI tests one shared list of QML property names, built afresh on each call by an inline
 * function, so several test sources can include the header without clashing at link time.
 */
#pragma once

// The context properties the main window publishes to its QML when it is activated.
#include <QStringList>

namespace UiTest {

inline QStringList mainWindowContextNames()
{
    // QML looks names up case-sensitively, so the capitals in TundraLogHandler and Logger count as
    // much as the spelling.
    return {"activeModel", "activeSelectionHandler", "mainWindowBaseModel", "selectionHandler", "dialerContactModel",
            "contactModelSectionC", "contactModelTesselGroup", "contactModelSectionCFavorites",
            "dialerSelectionHandler", "favoritesSelectionHandler", "mainWindowSearchManager", "actionsProvider",
            "timelineSelectionHandler", "conversationSelectionHandler", "timelineModel", "proxyTimelineModel",
            "meetingsTimelineModel", "favoriteModel", "badgeHandler", "krchatImageHandler", "errorInfoModel",
            "chatRoomsFilter", "menuHandler", "profilePictureHelper", "mediaAudioHelper", "guestHelper",
            "krwTroubleshootLogHandler", "TundraLogHandler", "Logger", "commsDragDropHandler", "presenceHelper",
            "focusHelper", "conflictListModel"};
}

} // namespace UiTest
