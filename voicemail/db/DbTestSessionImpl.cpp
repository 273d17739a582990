/*
 * Answers the session interface from one flag, which starts as false. open and close switch it,
 * the "connected" feature reads and writes the same flag, and isConnected reports it. Calls for
 * transactions, timeouts and isolation levels are accepted without effect, and the matching
 * queries return false or 0.
 */
#include "voicemail/db/DbTestSessionImpl.h"

#include "voicemail/db/DbTestConnector.h"

namespace KorvelVisualVoicemail::Db {

DbTestSessionImpl::DbTestSessionImpl(const std::string& connectionString, std::size_t loginTimeout)
    : Poco::Data::AbstractSessionImpl<DbTestSessionImpl>(connectionString, loginTimeout)
{
    // Registered by name because Poco's setFeature and getFeature look features up by string; this
    // way the flag can also be changed through a plain session handle.
    addFeature("connected", &DbTestSessionImpl::setConnected, &DbTestSessionImpl::getConnected);
}

DbTestSessionImpl::~DbTestSessionImpl() = default;

Poco::SharedPtr<Poco::Data::StatementImpl> DbTestSessionImpl::createStatementImpl()
{
    return nullptr;
}

void DbTestSessionImpl::open(const std::string&)
{
    mConnected = true;
}

void DbTestSessionImpl::close()
{
    mConnected = false;
}

bool DbTestSessionImpl::isConnected() const
{
    return mConnected;
}

void DbTestSessionImpl::reset() { }

void DbTestSessionImpl::setConnectionTimeout(std::size_t) { }

std::size_t DbTestSessionImpl::getConnectionTimeout() const
{
    return 0;
}

void DbTestSessionImpl::begin() { }

void DbTestSessionImpl::commit() { }

void DbTestSessionImpl::rollback() { }

bool DbTestSessionImpl::canTransact() const
{
    return false;
}

bool DbTestSessionImpl::isTransaction() const
{
    // DbSupport::inTransaction asks this first: on false it goes on to begin and commit, which do
    // nothing here.
    return false;
}

void DbTestSessionImpl::setTransactionIsolation(Poco::UInt32) { }

Poco::UInt32 DbTestSessionImpl::getTransactionIsolation() const
{
    return 0;
}

bool DbTestSessionImpl::hasTransactionIsolation(Poco::UInt32) const
{
    return false;
}

bool DbTestSessionImpl::isTransactionIsolation(Poco::UInt32) const
{
    return false;
}

const std::string& DbTestSessionImpl::connectorName() const
{
    static const std::string name = DbTestConnector::KEY;
    return name;
}

void DbTestSessionImpl::setConnected(const std::string&, bool value)
{
    mConnected = value;
}

bool DbTestSessionImpl::getConnected(const std::string&) const
{
    return mConnected;
}

} // namespace KorvelVisualVoicemail::Db
