#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;
class TConvertSession;
class TStringList;
class TWizardImage;

// What a page's close handler may decide: caNone keeps the page open.
enum class TCloseAction { caNone, caHide, caFree };

// A page of a copy wizard. The wizard shows one page at a time in its
// window and moves between them through the page's events. Every page has
// the same frame: the step image "wimg1" at the left (137 wide), the work
// area "pnlWork" (a grid whose rows and columns the page sets) and the
// bottom panel "pnlBottom" (45 high) with the page's buttons. The controls
// carry fixed object names: the UI packages take them by name.
//
// Most pages have "btnBack" ("Back"), "btnNext" ("Next", the default) and
// "btnCancel" ("Cancel"): Next raises OnNext, Back raises OnBack, Cancel
// closes the page (ClosePage), which raises OnClose.
//
// While the shown page's action reads on the worker (Show Data, Next, a
// table picked, Close comparing the session), a strip above the bottom
// panel ("pnlReading") says "Reading... Stop ends it." ("lblReading", after
// a moment, so that a quick read does not flicker) beside "btnStopRead",
// which raises OnStopRead; a stopped read leaves "Stopped." there.
class TWizardDlg : public QWidget {
    Q_OBJECT
public:
    using TPageEvent = std::function<void(TWizardDlg* sender)>;
    using TCloseEvent = std::function<void(TWizardDlg* sender, TCloseAction& action)>;

    explicit TWizardDlg(QWidget* parent = nullptr);
    ~TWizardDlg() override;

    TPageEvent OnBack;
    TPageEvent OnNext;
    TCloseEvent OnClose;
    TPageEvent OnStopRead;
    QPointer<TWizardImage> wimg1;
    QPointer<QLabel> lblReading;
    QPointer<QPushButton> btnStopRead;

    // The step image gets one item per line (name=text: caption and
    // comment) and selects item index; the page's caption becomes the name
    // of that line.
    void SetSteps(const TStringList& steps, int index);
    // Hides "btnBack".
    void HideBackButton();
    void DoBack();
    void DoNext();
    void DoClose(TCloseAction& action);
    // The page is closed (Cancel, the window's close box): OnClose decides;
    // false when it kept the page open.
    virtual bool ClosePage();
    // Escape: what the page's way out does; Cancel's (ClosePage) here.
    virtual void EscapePage() { ClosePage(); }
    // The fill step of a page the wizard moves to: it reads the session.
    virtual void InitializePage(TConvertSession& session) {}
    // The button Enter presses while the page is shown; none on a page
    // without Next.
    QPushButton* DefaultButton() const;

    // Runs a handler of the user's action; an error it raises goes to the
    // application's handling, so none crosses the event loop.
    static void RunGuarded(QObject* sender, const std::function<void()>& action);

protected:
    // The work area's grid: the rows' heights and the columns' widths in
    // pixels; 0 is "the rest" (the row or column that stretches). Controls
    // keep their own size where it is larger.
    void SetGridPanel(std::initializer_list<int> rowHeights, std::initializer_list<int> columnWidths);
    QGridLayout* WorkGrid() const { return m_workGrid; }
    QWidget* WorkArea() const { return m_work; }
    // Names a control of the page and gives it the work area as parent.
    template <class T>
    T* Named(T* control, const char* name)
    {
        control->setParent(m_work);
        control->setObjectName(QString::fromLatin1(name));
        return control;
    }
    QLabel* NewLabel(const char* name, const QString& text);
    // "btnSelectAll" ("Select All") and "btnSelectNone" ("Select None") in a
    // row of their own, at its left.
    QHBoxLayout* NewSelectButtons(QPointer<QPushButton>& selectAll, QPointer<QPushButton>& selectNone);
    // A button of the bottom panel, after those added before.
    QPushButton* AddBottomButton(const char* name, const QString& text);
    // "btnBack" (unless left out), "btnNext" (the default), "btnCancel".
    void AddNavigationButtons(bool withBack = true);
    // The button's click runs the action; an error it raises goes to the
    // application's handling (no exception crosses the event loop).
    void OnClick(QPushButton* button, std::function<void()> action);

private:
    // A read of the pages began or ended.
    void FollowRead();
    void StopReadClick();
    // The reading strip shows while its note or its Stop does.
    void FitReadingStrip();

    QPointer<QWidget> m_work;
    QGridLayout* m_workGrid = nullptr;
    QPointer<QWidget> m_reading; // "pnlReading": the read's Stop and note
    QPointer<QWidget> m_bottom;
    QHBoxLayout* m_bottomLayout = nullptr;
    QPointer<QTimer> m_readingShown; // shows the note once a read has run a moment
    bool m_readStopped = false;
};
