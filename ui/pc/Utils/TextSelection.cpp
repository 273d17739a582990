#include "ui/pc/Utils/TextSelection.h"

#include "ui/pc/Utils/I18N.h"

#include <QLocale>

namespace Utils {

void TextSelection::set(int start, int end, const QString& selection, const QString& sender, const QDateTime& time)
{
    m_Start = start;
    m_End = end;
    m_Selection = selection;
    m_Sender = sender;
    m_Time = time;
    emit selectionChanged();
}

void TextSelection::clear()
{
    m_Start = -1;
    m_End = -1;
    m_Selection.clear();
    emit selectionChanged();
    emit selectionCleared();
}

QString TextSelection::ownText(bool withHeader) const
{
    if (!withHeader || (!m_Time.isValid() && m_Sender.isEmpty()))
        return m_Selection;
    if (!m_Time.isValid())
        return tr("%1: %2").arg(m_Sender, m_Selection);
    const QString header = tr("[%1 %2]").arg(QLocale::system().toString(m_Time.date(), QLocale::ShortFormat),
                                             I18N::formatTimeNoSeconds(m_Time.time()));
    if (!m_Sender.isEmpty())
        return tr("%1 %2: %3").arg(header, m_Sender, m_Selection);
    return tr("%1: %2").arg(header, m_Selection);
}

} // namespace Utils
