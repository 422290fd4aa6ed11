#pragma once

#include <QLabel>

// A label that shows the version of the running program, filled into its
// mask: "Version 1.0 (Release 0 Build 261217)"; with no file named, an "x"
// in each place.
class TVersionLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr const char16_t* DefaultMask = u"Version %s.%s (Release %s Build %s)";

    explicit TVersionLabel(QWidget* parent = nullptr);

    const QString& FileName() const { return m_fileName; }
    // Any other name (compared without regard to case) makes the label
    // describe the running program.
    void SetFileName(const QString& fileName);
    const QString& Mask() const { return m_mask; }
    void SetMask(const QString& mask);

private:
    void Refresh();

    QString m_fileName;
    QString m_mask = QString::fromUtf16(DefaultMask);
};
