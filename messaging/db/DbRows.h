#pragma once

// How the store's row records travel to and from their tables: the whole row in column order.
#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/Data/KrConv.h"
#include "messaging/api/Data/KrMail.h"
#include "messaging/api/Utils/DecimalText.h"

#include <Poco/Data/Statement.h>
#include <Poco/Data/TypeHandler.h>

#include <string>

namespace KorvelMessaging::Db::Rows {

// Binds the nineteen columns of a message row, in table order (M2).
inline void bindMail(Poco::Data::Statement& statement, const Data::KrMail& m)
{
    using Poco::Data::Keywords::bind;
    statement, bind(m.getMid()), bind(m.getMessageId()), bind(m.getXMessageId()),
        bind(Poco::Int64(m.getDeletePending() ? 1 : 0)), bind(m.getBody()), bind(m.getParticipants()),
        bind(m.getMailFrom()), bind(m.getMailTo()), bind(m.getSubject()), bind(Poco::Int64(m.getInitialTimeSecs())),
        bind(Poco::Int64(m.getUpdateTimeSecs())), bind(m.getSendStateText()), bind(m.getDeliveryStatus()),
        bind(m.getAttachments()), bind(Poco::Int64(m.getRead() ? 1 : 0)), bind(std::to_string(m.getUid())),
        bind(Poco::Int64(m.getPrimaryXmcr())), bind(Poco::Int64(m.getSecondaryXmcr())),
        bind(m.getMessageSourceText());
}

// Binds the eight columns of a conversation row, in table order (C2).
inline void bindConv(Poco::Data::Statement& statement, const Data::KrConv& c)
{
    using Poco::Data::Keywords::bind;
    statement, bind(c.getId()), bind(c.getParticipants()), bind(Poco::Int64(c.getUpdateTimeSecs())),
        bind(Poco::Int64(c.getUnreadCount())), bind(c.getLastMessage()), bind(c.getLastSubject()),
        bind(Poco::Int64(c.getLastAttachment() ? 1 : 0)), bind(c.getGroupId());
}

// Binds the fourteen columns of an attachment row, in table order (A2, A3).
inline void bindAttach(Poco::Data::Statement& statement, const Data::KrAttach& a)
{
    using Poco::Data::Keywords::bind;
    statement, bind(a.getId()), bind(a.getMessageId()), bind(a.getContentId()), bind(a.getContentLocation()),
        bind(a.getContentType()), bind(a.getPath()), bind(a.getFilename()), bind(Poco::Int64(a.getSize())),
        bind(a.getThumbnailContentType()), bind(a.getThumbnailPath()), bind(a.getThumbnailFilename()),
        bind(Poco::Int64(a.getThumbnailSize())), bind(std::to_string(a.getUid())), bind(a.getDownloadUrl());
}

// Column reads shared by the handlers below: NULL gives the empty text or 0.
struct Reader {
    std::size_t pos;
    Poco::Data::AbstractExtractor::Ptr extractor;

    std::string text()
    {
        std::string value;
        if (!extractor->extract(pos++, value))
            value.clear();
        return value;
    }
    Poco::Int64 number()
    {
        Poco::Int64 value = 0;
        if (!extractor->extract(pos++, value))
            value = 0;
        return value;
    }
    // Unsigned numbers keep their low 32 bits, as the column was written from one.
    uint32_t number32() { return static_cast<uint32_t>(number()); }
    uint64_t number64() { return static_cast<uint64_t>(number()); }
    bool flag() { return number() != 0; }
    // A UID column: decimal text; anything else reads as 0.
    uint32_t uidText() { return Utils::DecimalText::toUInt32(text()); }
};

} // namespace KorvelMessaging::Db::Rows

namespace Poco::Data {

// Reading only: rows are written through the bind helpers above.
template <class Row, std::size_t Columns>
class RowTypeHandler {
public:
    static std::size_t size() { return Columns; }
    static void bind(std::size_t, const Row&, AbstractBinder::Ptr, AbstractBinder::Direction)
    {
        throw Poco::NotImplementedException("row records are bound column by column");
    }
    static void prepare(std::size_t pos, const Row&, AbstractPreparator::Ptr preparator)
    {
        // Only the column count matters to the SQLite connector; text is a fair stand-in.
        std::string text;
        for (std::size_t i = 0; i < Columns; ++i)
            preparator->prepare(pos + i, text);
    }
};

template <>
class TypeHandler<KorvelMessaging::Data::KrMail> : public RowTypeHandler<KorvelMessaging::Data::KrMail, 19> {
public:
    static void extract(std::size_t pos, KorvelMessaging::Data::KrMail& m, const KorvelMessaging::Data::KrMail&,
                        AbstractExtractor::Ptr extractor)
    {
        KorvelMessaging::Db::Rows::Reader r{pos, extractor};
        m = KorvelMessaging::Data::KrMail();
        m.setMid(r.text());
        m.setMessageId(r.text());
        m.setXMessageId(r.text());
        m.setDeletePending(r.flag());
        m.setBody(r.text());
        m.setParticipants(r.text());
        m.setMailFrom(r.text());
        m.setMailTo(r.text());
        m.setSubject(r.text());
        m.setInitialTimeSecs(r.number64());
        m.setUpdateTimeSecs(r.number64());
        m.setSendState(r.text());
        m.setDeliveryStatus(r.text());
        m.setAttachments(r.text());
        m.setRead(r.flag());
        m.setUid(r.uidText());
        m.setPrimaryXmcr(r.number32());
        m.setSecondaryXmcr(r.number32());
        m.setMessageSource(r.text());
    }
};

template <>
class TypeHandler<KorvelMessaging::Data::KrConv> : public RowTypeHandler<KorvelMessaging::Data::KrConv, 8> {
public:
    static void extract(std::size_t pos, KorvelMessaging::Data::KrConv& c, const KorvelMessaging::Data::KrConv&,
                        AbstractExtractor::Ptr extractor)
    {
        KorvelMessaging::Db::Rows::Reader r{pos, extractor};
        c = KorvelMessaging::Data::KrConv();
        c.setId(r.text());
        c.setParticipants(r.text());
        c.setUpdateTimeSecs(r.number64());
        c.setUnreadCount(r.number32());
        c.setLastMessage(r.text());
        c.setLastSubject(r.text());
        c.setLastAttachment(r.flag());
        c.setGroupId(r.text());
    }
};

template <>
class TypeHandler<KorvelMessaging::Data::KrAttach> : public RowTypeHandler<KorvelMessaging::Data::KrAttach, 14> {
public:
    static void extract(std::size_t pos, KorvelMessaging::Data::KrAttach& a, const KorvelMessaging::Data::KrAttach&,
                        AbstractExtractor::Ptr extractor)
    {
        KorvelMessaging::Db::Rows::Reader r{pos, extractor};
        a = KorvelMessaging::Data::KrAttach();
        a.setId(r.text());
        a.setMessageId(r.text());
        a.setContentId(r.text());
        a.setContentLocation(r.text());
        a.setContentType(r.text());
        a.setPath(r.text());
        a.setFilename(r.text());
        a.setSize(r.number32());
        a.setThumbnailContentType(r.text());
        a.setThumbnailPath(r.text());
        a.setThumbnailFilename(r.text());
        a.setThumbnailSize(r.number32());
        a.setUid(r.uidText());
        a.setDownloadUrl(r.text());
    }
};

} // namespace Poco::Data
