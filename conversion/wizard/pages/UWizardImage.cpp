#include "conversion/wizard/pages/UWizardImage.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int Margin = 10;
constexpr int MarkSize = 20;
constexpr int StepGap = 14;

} // namespace

TWizardImage::TWizardImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wimg1"));
    setFixedWidth(137);
}

void TWizardImage::Clear()
{
    m_items.clear();
    m_itemIndex = -1;
    update();
}

void TWizardImage::AddItem(const QString& caption, const QString& comment)
{
    m_items.push_back({caption, comment});
    update();
}

void TWizardImage::SetItemIndex(int index)
{
    m_itemIndex = index >= 0 && index < int(m_items.size()) ? index : -1;
    update();
}

QSize TWizardImage::sizeHint() const
{
    return {137, 300};
}

void TWizardImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    background.setColorAt(1, QColor(0x2e, 0x75, 0xb6));
    painter.fillRect(rect(), background);

    QFont captionFont = font();
    captionFont.setBold(true);
    QFont commentFont = font();
    commentFont.setPointSizeF(font().pointSizeF() * 0.9);
    const int textLeft = Margin + MarkSize + 6;
    const int textWidth = width() - textLeft - 4;
    int top = Margin + 6;
    for (int i = 0; i < int(m_items.size()); ++i) {
        const bool current = i == m_itemIndex;
        const QColor ink = current ? Qt::white : QColor(0xc8, 0xd8, 0xea);
        const QRect mark(Margin, top, MarkSize, MarkSize);
        painter.setPen(QPen(ink, 1.5));
        painter.setBrush(current ? QBrush(Qt::white) : Qt::NoBrush);
        painter.drawEllipse(mark);
        painter.setFont(captionFont);
        painter.setPen(current ? QColor(0x1f, 0x4e, 0x79) : ink);
        painter.drawText(mark, Qt::AlignCenter, QString::number(i + 1));

        painter.setPen(ink);
        const QRect captionRect =
            painter.boundingRect(QRect(textLeft, top, textWidth, 1000), Qt::TextWordWrap, m_items[i].Caption);
        painter.drawText(captionRect, Qt::TextWordWrap, m_items[i].Caption);
        painter.setFont(commentFont);
        const QRect commentRect = painter.boundingRect(QRect(textLeft, captionRect.bottom() + 2, textWidth, 1000),
                                                       Qt::TextWordWrap, m_items[i].Comment);
        painter.drawText(commentRect, Qt::TextWordWrap, m_items[i].Comment);
        top = std::max(mark.bottom(), commentRect.bottom()) + StepGap;
    }
}
