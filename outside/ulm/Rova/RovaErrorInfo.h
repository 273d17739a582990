#pragma once

#include <QMetaType>
#include <QString>

namespace Ulm {
namespace Rova {

// The error of a request to the service: its text and its code.
class RovaErrorInfo {
public:
    RovaErrorInfo() = default;
    RovaErrorInfo(const QString& text, int code)
        : m_Text(text)
        , m_Code(code)
    {
    }
    QString getErrorText() const { return m_Text; }
    int getErrorCode() const { return m_Code; }

private:
    QString m_Text;
    int m_Code = 0;
};

} // namespace Rova
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::Rova::RovaErrorInfo)
