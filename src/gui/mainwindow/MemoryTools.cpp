/*
 * Places a MemoryPane in the client splitter and keeps it on the memory's suggestions for the
 * grid's current row. Row moves and job loads start a zero-delay timer whose lookUp asks the
 * MemoryService and stores the request number. suggested shows only the answer matching that
 * number. The pane shows only while the option is checked and the client is tall enough, which is
 * checked again on every client resize. setService enables lookups and imports; Ctrl+1 to Ctrl+3
 * put a suggestion into the box through ReviewTools.
 */
#include "mainwindow/MemoryTools.h"

#include "app/MessageBox.h"
#include "app/Twips.h"
#include "grid/Grid.h"
#include "job/OpenFileDialog.h"
#include "mainwindow/MemoryPane.h"
#include "mainwindow/ReviewTools.h"
#include "memory/MemoryService.h"
#include "review/OriginalChanges.h"
#include "session/CommandHost.h"
#include "session/JobMemory.h"
#include "session/JobSession.h"
#include "splitter/xSplitter.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QResizeEvent>
#include <QStatusBar>

namespace quillby {

namespace {

// Where the pane goes in the client splitter, in twips: between the translation box and the grid.
constexpr int PaneTop = 2400;
constexpr int PaneHeight = 900;
// A client area lower than this keeps its height for the grid, and the pane gives way.
constexpr int LeastClientHeight = PaneTop + PaneHeight + 1500;

} // namespace

MemoryTools::MemoryTools(const Controls& controls, JobSession& session, ReviewTools& review, CommandHost& host)
    : QObject(controls.window)
    , m_controls(controls)
    , m_session(session)
    , m_review(review)
    , m_host(host)
    , m_pane(new MemoryPane(controls.client))
{
    m_pane->setGeometry(0, Twips::toPixelsY(PaneTop), controls.client->width(), Twips::toPixelsY(PaneHeight));
    m_pane->hide();
    // Before the splitter's own handling of the resize, so that it lays out what will show.
    controls.client->installEventFilter(this);

    // Several RowColChange and loaded signals in one pass of the event loop become a single
    // lookUp.
    m_lookUp.setSingleShot(true);
    m_lookUp.setInterval(0);
    connect(&m_lookUp, &QTimer::timeout, this, &MemoryTools::lookUp);
    connect(controls.grid, &Grid::RowColChange, this, &MemoryTools::rowMoved);
    connect(&session, &JobSession::loaded, this, &MemoryTools::rowMoved);
    // Row 0 is handled like the current row: the was-line is rebuilt.
    connect(&session.originalChanges(), &OriginalChanges::changed, this, [this](int row) {
        if (row == 0 || row == m_row)
            showWas();
    });

    m_import = controls.fileMenu->addAction(QStringLiteral("Import into Memory..."));
    m_import->setObjectName(QStringLiteral("menImportMemory"));
    m_import->setEnabled(false);
    connect(m_import, &QAction::triggered, this, [this] { importFiles(m_appFolder); });
    m_showPane = controls.optionsMenu->addAction(QStringLiteral("Show Suggestions"));
    m_showPane->setObjectName(QStringLiteral("menShowSuggestions"));
    m_showPane->setCheckable(true);
    connect(m_showPane, &QAction::triggered, this, &MemoryTools::setPaneShown);
    for (int index = 0; index < 3; ++index) {
        // The keys only: the pane names each suggestion's key beside it.
        auto* use = new QAction(controls.window);
        use->setObjectName(QStringLiteral("keyUseSuggestion%1").arg(index + 1));
        // Index 0 to 2 gives Ctrl+1 to Ctrl+3, the numbers the pane prints beside each suggestion.
        use->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + index)));
        use->setShortcutContext(Qt::WindowShortcut);
        controls.window->addAction(use);
        connect(use, &QAction::triggered, this, [this, index] { useSuggestion(index); });
    }
    setPaneShown(true);
}

void MemoryTools::setService(MemoryService* service, const QString& appFolder)
{
    m_service = service;
    m_appFolder = appFolder;
    m_session.setMemoryService(service);
    // With no service, import stays off and nothing is connected; lookUp then shows an empty list.
    m_import->setEnabled(service != nullptr);
    if (!service)
        return;
    connect(service, &MemoryService::suggested, this, &MemoryTools::suggested);
    connect(service, &MemoryService::failed, this,
            [this](const QString& error) { m_controls.window->statusBar()->showMessage(error, 30000); });
    connect(service, &MemoryService::importProgress, this, [this](int done, int total) {
        if (!m_progress)
            return;
        // The busy bar started in importFiles becomes a filled bar once counts arrive.
        m_progress->setRange(0, total);
        m_progress->setValue(done);
    });
    connect(service, &MemoryService::imported, this, [this](int units, const QString& error) {
        if (m_progress)
            m_progress->hide();
        m_import->setEnabled(true);
        if (!error.isEmpty()) {
            MessageBox::show(m_controls.window,
                             tr("The files were not imported into the memory.\n\n%1", "ImportFailed").arg(error),
                             QString(), QMessageBox::Ok, QMessageBox::Warning);
            return;
        }
        MessageBox::show(m_controls.window,
                         tr("%1 translations were imported into the memory.", "ImportDone").arg(units), QString(),
                         QMessageBox::Ok, QMessageBox::Information);
        // Looks again, so newly imported units can appear for the current row.
        lookUp();
    });
}

bool MemoryTools::paneShown() const
{
    return m_showPane->isChecked();
}

void MemoryTools::setPaneShown(bool shown)
{
    m_showPane->setChecked(shown);
    fitPane(m_controls.client->height());
    m_controls.client->ResizeControls();
    lookUp();
}

bool MemoryTools::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_controls.client && event->type() == QEvent::Resize)
        fitPane(static_cast<QResizeEvent*>(event)->size().height());
    return QObject::eventFilter(watched, event);
}

void MemoryTools::fitPane(int clientHeight)
{
    // Heights are compared in twips, and only a change in visibility does anything.
    const bool show = paneShown() && Twips::fromPixelsY(clientHeight) >= LeastClientHeight;
    if (show == paneVisible())
        return;
    m_pane->setVisible(show);
    if (show)
        QMetaObject::invokeMethod(this, &MemoryTools::lookUp, Qt::QueuedConnection);
}

bool MemoryTools::paneVisible() const
{
    // isVisibleTo(client) ignores whether the window itself is on screen.
    return m_pane->isVisibleTo(m_controls.client);
}

void MemoryTools::rowMoved()
{
    // After the move has been shown: the lookup never holds up the row change.
    m_lookUp.start();
}

void MemoryTools::showWas()
{
    const JobStore& store = m_session.store();
    if (!store.isKeyRow(m_row)) {
        m_pane->showRow(QString(), QString());
        return;
    }
    m_pane->showRow(store.row(m_row).original, m_session.originalChanges().was(m_row));
}

void MemoryTools::lookUp()
{
    // m_row is recorded even when nothing is looked up, so that useSuggestion can compare it with
    // the grid's row.
    m_row = m_controls.grid->Row();
    m_request = 0;
    if (!paneVisible())
        return;
    const JobStore& store = m_session.store();
    // Before the first job the pane stays empty.
    if (!store.hasJob())
        return;
    showWas();
    // Only a key row that still needs translation goes to the service; any other row gets the
    // empty list.
    if (!m_service || !store.isKeyRow(m_row) || !store.row(m_row).needsTranslation()) {
        m_pane->showSuggestions({});
        return;
    }
    m_request =
        m_service->suggest(m_session.memory().language(), store.row(m_row).original, m_session.memory().unitOf(m_row));
}

void MemoryTools::suggested(int request, const QList<Suggestion>& suggestions)
{
    // Only the answer to the request stored by the latest lookUp is shown.
    if (request == m_request)
        m_pane->showSuggestions(suggestions);
}

void MemoryTools::useSuggestion(int index)
{
    const QList<Suggestion>& offered = m_pane->suggestions();
    // Beeps when the pane is hidden, when the grid has moved but the lookup has not run yet, or
    // when Ctrl+3 is pressed with two suggestions shown.
    if (!paneVisible() || m_row != m_controls.grid->Row() || index >= offered.size()) {
        m_host.beep();
        return;
    }
    m_review.putIntoBox(offered[index].translation);
}

void MemoryTools::importFiles(const QString& appFolder)
{
    if (!m_service) {
        m_host.beep();
        return;
    }
    const QString original = OpenFileDialog::show(m_controls.window, appFolder,
                                                  tr("Import into Memory: the original file", "ImportOriginalTitle"));
    if (original.isEmpty())
        return;
    // An empty path from either dialog ends the import before anything starts.
    const QString translated = OpenFileDialog::show(
        m_controls.window, appFolder, tr("Import into Memory: its translated file", "ImportTranslatedTitle"));
    if (translated.isEmpty())
        return;
    if (!m_progress) {
        m_progress = new QProgressBar(m_controls.window->statusBar());
        m_progress->setObjectName(QStringLiteral("MemoryImportProgress"));
        m_progress->setAccessibleName(tr("Import into Memory", "ImportProgressName"));
        m_progress->setMaximumWidth(160);
        m_controls.window->statusBar()->addPermanentWidget(m_progress);
    }
    // A 0..0 range shows a busy bar until the first importProgress.
    m_progress->setRange(0, 0);
    m_progress->show();
    // Re-enabled by the imported signal, so the menu cannot start a second import before this one
    // ends.
    m_import->setEnabled(false);
    m_service->import(original, translated, QString());
}

} // namespace quillby
