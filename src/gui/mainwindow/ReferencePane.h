#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace quillby {

// The reference translation of the current row in a read-only box of its own, under a
// caption that names the reference's language, for reading it whole rather than in the
// status bar's one line. Its box is reached with Tab, to read and to copy from.
class ReferencePane : public QWidget
{
    Q_OBJECT

public:
    explicit ReferencePane(QWidget* parent = nullptr);

    QPlainTextEdit* box() const { return m_box; }

    // The language's name, or "" when it is not known.
    void setLanguage(const QString& language);

private:
    QLabel* m_caption;
    QPlainTextEdit* m_box;
};

} // namespace quillby
