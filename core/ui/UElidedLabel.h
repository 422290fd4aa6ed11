#pragma once

#include <QLabel>

// A one-line label whose text, when longer than the label is wide, ends in
// "…" instead of being cut off mid-letter at the edge. Its owner sets the
// whole text as the tip where the reader may need it.
class TElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
