/*
 * Shows the program's version by splitting the file's version text into four parts and putting
 * them into a mask. Both setters return early when the value is unchanged and otherwise rebuild
 * the whole text through Refresh.
 */
#include "app/startup/UVersionLabel.h"

#include "core/system/UVersionUtil.h"

namespace {

// Each "%s" of the mask takes the next part, in order.
QString FillMask(const QString& mask, const QStringList& parts)
{
    QString text;
    qsizetype from = 0;
    int next = 0;
    for (qsizetype at = mask.indexOf(QStringLiteral("%s")); at >= 0; at = mask.indexOf(QStringLiteral("%s"), from)) {
        // Parts past the end come back empty. Only the mask is searched, so a "%s" inside an
        // inserted part stays as it is.
        text += mask.mid(from, at - from) + parts.value(next++);
        from = at + 2;
    }
    return text + mask.mid(from);
}

} // namespace

TVersionLabel::TVersionLabel(QWidget* parent) : QLabel(parent)
{
    Refresh();
}

void TVersionLabel::SetFileName(const QString& fileName)
{
    if (fileName.compare(m_fileName, Qt::CaseInsensitive) == 0)
        return;
    m_fileName = ApplicationFilePath();
    Refresh();
}

void TVersionLabel::SetMask(const QString& mask)
{
    if (mask == m_mask)
        return;
    m_mask = mask;
    Refresh();
}

void TVersionLabel::Refresh()
{
    const TVersionParts version = SplitVersionText(GetFileVersionText(m_fileName));
    setText(FillMask(m_mask, {version.Major, version.Minor, version.Release, version.Build}));
}
