/*
 * Builds a fixed-size modal About box whose child geometry is given in twips and turned into
 * pixels through Twips. It shows the icon, the title with its version, a label with the home page
 * address, two rule lines and OK. The label's events go through the dialog's eventFilter: a mouse
 * press makes it bold, and a release makes it plain again and calls openPage. Enter, Return or
 * Space on the focused label also call openPage. openPage opens m_programPage, which the
 * constructor resolves once from the data folders, closes the box, and warns over the owner when
 * nothing opened the page.
 */
#include "about/frmAbout.h"

#include "app/MessageBox.h"
#include "app/ProgramIcon.h"
#include "app/ProgramPages.h"
#include "app/Twips.h"
#include "app/UrlOpener.h"

#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace quillby {

namespace {

// The box's size in twips; child positions are measured against it, e.g. OK's left is 5025 - 1185
// - 240 = 3600 twips, which leaves its right edge 240 twips inside the box.
constexpr int DesignWidth = 5025;
constexpr int DesignHeight = 2355;
constexpr int IconTwips = 480;

// Horizontal values go through toPixelsX and vertical ones through toPixelsY.
void design(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                        Twips::toPixelsY(height));
}

// A borderless frame filled with `colour`, owned by `parent`, running from 120 twips to
// DesignWidth - 120 twips. `thickness` is in pixels, not twips.
QFrame* line(QWidget* parent, const QString& name, const QColor& colour, int top, int thickness)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, colour);
    frame->setPalette(palette);
    frame->setGeometry(Twips::toPixelsX(120), Twips::toPixelsY(top), Twips::toPixelsX(DesignWidth - 240), thickness);
    return frame;
}

} // namespace

// The label shows homePage but opens programPage, so the address shown and the page opened can
// differ; the tooltip shows the one that opens.
frmAbout::frmAbout(const QStringList& dataFolders, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_programPage(ProgramPages::programPage(dataFolders))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(MessageBox::applicationTitle());
    setModal(true);
    setFixedSize(Twips::toPixelsX(DesignWidth), Twips::toPixelsY(DesignHeight));

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // Both sides use the horizontal conversion so that the icon stays square.
    const int iconSize = Twips::toPixelsX(IconTwips);
    picIcon->setPixmap(ProgramIcon::pixmap(iconSize, devicePixelRatioF()));
    picIcon->setGeometry(Twips::toPixelsX(180), Twips::toPixelsY(180), iconSize, iconSize);

    auto* lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont(QStringLiteral("Verdana"));
    titleFont.setPointSizeF(15.75);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    // Plain text, so the title and the address are shown literally and never read as markup.
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->setText(ProgramPages::titleWithVersion());
    design(lblTitle, 960, 150, DesignWidth - 1080, 480);

    m_lblDescription = new QLabel(this);
    m_lblDescription->setObjectName(QStringLiteral("lblDescription"));
    QFont linkFont(QStringLiteral("MS Sans Serif"));
    linkFont.setStyleHint(QFont::SansSerif);
    linkFont.setPointSizeF(8.25);
    linkFont.setUnderline(true);
    m_lblDescription->setFont(linkFont);
    m_lblDescription->setTextFormat(Qt::PlainText);
    m_lblDescription->setText(ProgramPages::homePage(dataFolders).toString());
    m_lblDescription->setToolTip(m_programPage.toString());
    m_lblDescription->setCursor(Qt::PointingHandCursor);
    // Black on the usual light dialog; a dark desktop keeps its own text colour, or the
    // address could not be read.
    if (palette().color(QPalette::Window).lightness() >= 128) {
        QPalette linkPalette = m_lblDescription->palette();
        linkPalette.setColor(QPalette::WindowText, Qt::black);
        m_lblDescription->setPalette(linkPalette);
    }
    // Clicks and keys on the label are handled in eventFilter.
    m_lblDescription->installEventFilter(this);
    design(m_lblDescription, 960, 780, DesignWidth - 1080, 330);
    // Reached with Tab after OK, and opened with Enter or Space, as a link in a browser is.
    m_lblDescription->setFocusPolicy(Qt::TabFocus);
    m_lblDescription->setAccessibleName(tr("User guide", "AboutGuideName"));
    m_lblDescription->setAccessibleDescription(tr("Opens %1", "AboutGuideDescription").arg(m_programPage.toString()));
    // The dotted border is the only sign that Tab has reached the label.
    m_lblDescription->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted palette(highlight); }"));

    // Line1 is the first element of a control array of lines, hence its index.
    const int lineTop = 1290;
    // A one-pixel grey line with a two-pixel white one starting one pixel below it.
    line(this, QStringLiteral("Line10"), QColor(0x80, 0x80, 0x80), lineTop, 1);
    line(this, QStringLiteral("Line2"), Qt::white, lineTop, 2)
        ->move(Twips::toPixelsX(120), Twips::toPixelsY(lineTop) + 1);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    design(cmdOK, DesignWidth - 1185 - 240, 1470, 1185, 375);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Tab goes from OK to the label.
    setTabOrder(cmdOK, m_lblDescription);
    // Focus starts on the default button, so Enter closes the box at once.
    cmdOK->setFocus();
}

void frmAbout::openPage()
{
    const bool opened = UrlOpener::open(m_programPage);
    // The box closes whether or not the page opened; the warning then appears over the owner.
    accept();
    // Said over the window the box belonged to, which takes the keyboard back after it.
    if (!opened) {
        // A local file is shown as a native path, e.g. with backslashes on Windows.
        const QString where = m_programPage.isLocalFile() ? QDir::toNativeSeparators(m_programPage.toLocalFile())
                                                          : m_programPage.toString();
        MessageBox::show(parentWidget(),
                         tr("No program could open this page. It is:\n%1", "AboutPageNotOpened").arg(where), QString(),
                         QMessageBox::Ok, QMessageBox::Warning);
    }
}

void frmAbout::setLinkBold(bool bold)
{
    QFont font = m_lblDescription->font();
    font.setBold(bold);
    m_lblDescription->setFont(font);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lblDescription) {
        // The press is consumed and only marks the label; the page opens on the release, which Qt
        // sends to the label that took the press even when the pointer has left it.
        if (event->type() == QEvent::MouseButtonPress) {
            setLinkBold(true);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            setLinkBold(false);
            openPage();
            return true;
        }
        // The label only gets keys while it has the focus, which Tab gives it.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                openPage();
                return true;
            }
        }
    }
    // Other events and other objects fall through to the default handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace quillby
