#pragma once

#include <Poco/Data/AbstractSessionImpl.h>

#include <string>

namespace KorvelVisualVoicemail::Db {

// A session that opens no file and is never connected: what the store hands out while it has no
// session pool (before init, after deleteInstance), so that every operation sees "not connected"
// and returns its default. A statement built on it anyway fails with a null-pointer exception.
class DbTestSessionImpl : public Poco::Data::AbstractSessionImpl<DbTestSessionImpl> {
public:
    DbTestSessionImpl(const std::string& connectionString, std::size_t loginTimeout);
    ~DbTestSessionImpl() override;

    Poco::SharedPtr<Poco::Data::StatementImpl> createStatementImpl() override;
    void open(const std::string& connectionString = "") override;
    void close() override;
    bool isConnected() const override;
    void reset() override;
    void setConnectionTimeout(std::size_t timeout) override;
    std::size_t getConnectionTimeout() const override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool canTransact() const override;
    bool isTransaction() const override;
    void setTransactionIsolation(Poco::UInt32 ti) override;
    Poco::UInt32 getTransactionIsolation() const override;
    bool hasTransactionIsolation(Poco::UInt32 ti) const override;
    bool isTransactionIsolation(Poco::UInt32 ti) const override;
    const std::string& connectorName() const override;

private:
    void setConnected(const std::string& name, bool value);
    bool getConnected(const std::string& name) const;

    bool mConnected = false;
};

} // namespace KorvelVisualVoicemail::Db
