#include "job/frmSetup.h"

#include "app/MessageBox.h"
#include "app/Twips.h"
#include "ini/ProfileAccess.h"
#include "job/JobOverlap.h"
#include "job/OpenFileDialog.h"
#include "job/StoredPath.h"
#include "localisation/TranslateForm.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace quillby {

namespace {

constexpr int DesignWidth = 6645;
constexpr int DesignHeight = 2010;
constexpr int RowTops[] = {90, 540, 990};

QFont buttonFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return font;
}

QPushButton* button(QWidget* parent, const QString& name, const QRect& place)
{
    auto* result = new QPushButton(parent);
    result->setObjectName(name);
    result->setFont(buttonFont());
    // Enter presses the button that has the focus; OK stays the default while a box has it.
    result->setAutoDefault(true);
    result->setGeometry(place);
    return result;
}

} // namespace

frmSetup::frmSetup(const Job& job, const QString& appFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_job(job)
    , m_appFolder(appFolder)
{
    setObjectName(QStringLiteral("frmSetup"));
    setModal(true);
    setFixedSize(Twips::toPixelsX(DesignWidth), Twips::toPixelsY(DesignHeight));

    for (int i = 0; i < 3; ++i) {
        m_txtFileName[i] = new QLineEdit(this);
        m_txtFileName[i]->setObjectName(QStringLiteral("txtFileName%1").arg(i));
        m_txtFileName[i]->setGeometry(Twips::toPixels(180, RowTops[i], 4965, 330));
    }
    for (int i = 0; i < 3; ++i) {
        m_cmdOpenFile[i] =
            button(this, QStringLiteral("cmdOpenFile%1").arg(i), Twips::toPixels(5265, RowTops[i], 1185, 330));
        connect(m_cmdOpenFile[i], &QPushButton::clicked, this, [this, i] { browse(i); });
    }
    m_cmdCancel = button(this, QStringLiteral("cmdCancel"), Twips::toPixels(3915, 1530, 1185, 330));
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_cmdOK = button(this, QStringLiteral("cmdOK"), Twips::toPixels(5265, 1530, 1185, 330));
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmSetup::ok);
    setCaptions();
    TranslateForm(this);

    m_txtFileName[0]->setText(m_job.OriginalFile);
    m_txtFileName[1]->setText(m_job.TranslationFile);
    m_txtFileName[2]->setText(m_job.ReferenceFile);

    // Centred on the screen, not over the main window.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect place = rect();
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
}

// The built-in captions, all here; an interface language then replaces them by object name.
void frmSetup::setCaptions()
{
    setWindowTitle(QStringLiteral("Select Files"));
    m_cmdOpenFile[0]->setText(QStringLiteral("Original..."));
    m_cmdOpenFile[1]->setText(QStringLiteral("Translated..."));
    m_cmdOpenFile[2]->setText(QStringLiteral("Reference..."));
    m_cmdCancel->setText(QStringLiteral("Cancel"));
    m_cmdOK->setText(QStringLiteral("OK"));
}

void frmSetup::keyPressEvent(QKeyEvent* event)
{
    // No key cancels the dialog; only the buttons end it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSetup::browse(int index)
{
    const QString path = OpenFileDialog::show(this, m_appFolder);
    if (!path.isEmpty())
        m_txtFileName[index]->setText(path);
}

void frmSetup::ok()
{
    Job chosen = m_job;
    const QString original = m_txtFileName[0]->text();
    if (FileExists(original)) {
        chosen.OriginalFile = original;
    } else if (original != m_job.OriginalFile) {
        // Without this the translator would believe the new original is loaded.
        MessageBox::show(this,
                         tr("There is no file \"%1\", so the original file was not changed.\n\n"
                            "The previous original is kept: %2",
                            "SetupNoSuchFile")
                             .arg(original, m_job.OriginalFile),
                         QString(), QMessageBox::Ok, QMessageBox::Warning);
    }
    chosen.TranslationFile = m_txtFileName[1]->text();
    chosen.ReferenceFile = m_txtFileName[2]->text();
    // Edits go to the translated file at once: it must be none of the files never written.
    // The dialog stays open for another choice.
    if (const QString problem = JobOverlap::translationProblem(chosen); !problem.isEmpty()) {
        MessageBox::show(this,
                         problem + QLatin1Char(' ') + tr("Choose another translated file.", "SetupChooseTranslated"),
                         QString(), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    if (const QString problem = JobOverlap::settingsProblem(chosen, SettingsFile()); !problem.isEmpty()) {
        MessageBox::show(this,
                         problem + QLatin1Char(' ') + tr("Choose another file for the job.", "SetupChooseAnother"),
                         QString(), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // The settings keep the three paths together; one it cannot keep would be lost at exit.
    for (const QString& path : {chosen.OriginalFile, chosen.TranslationFile, chosen.ReferenceFile}) {
        if (const QString problem = StoredPath::problem(path, SettingsFile()); !problem.isEmpty()) {
            MessageBox::show(this, problem, QString(), QMessageBox::Ok, QMessageBox::Warning);
            return;
        }
    }
    m_job = chosen;
    accept();
}

} // namespace quillby
