#pragma once

#include <QString>
#include <QWidget>
#include <vector>

// The step list at the left of every wizard page: one item per page of the
// wizard, a caption (the step's name) and a comment (its text), the
// current step marked.
class TWizardImage : public QWidget {
    Q_OBJECT
public:
    struct TItem {
        QString Caption;
        QString Comment;
    };

    explicit TWizardImage(QWidget* parent = nullptr);

    void Clear();
    void AddItem(const QString& caption, const QString& comment);
    const std::vector<TItem>& Items() const { return m_items; }
    // -1 when none is chosen.
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TItem> m_items;
    int m_itemIndex = -1;
};
