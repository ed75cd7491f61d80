#pragma once

#include "job/Job.h"
#include "job/RecentJobs.h"
#include "session/SessionOptions.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTreeView;

namespace quillby {

class Command;
class FindCommand;
class Grid;
class JobHandoff;
class JobSession;
class JobStore;
class MemoryService;
class MemoryTools;

class WindowCommandPort;
class ReferencePane;
class ReviewTools;
class SpellingTools;
class RowEditing;
class SectionTree;
class SingleInstanceGuard;
class xSplitter;

// The main window: the section tree and, beside it, the path of the current row, its
// original and translated texts and the translation grid, with the reference translation in
// the status bar. The job is loaded at the first paint; the settings are read at startUp and
// written when the window closes.
class frmTranslator : public QMainWindow
{
    Q_OBJECT

public:
    struct Environment
    {
        QString settingsFile;
        QString lockPath; // the single-instance lock; empty for the per-user default
        QString appFolder;
        QString recoveryFolder; // where rows not saved are kept; "" keeps none
        QString memoryFile;     // the translation memory's database; "" keeps none
    };

    explicit frmTranslator(QWidget* parent = nullptr);
    ~frmTranslator() override;

    // Runs the start-up steps: the single-instance check, the settings, the interface language
    // and the job's paths. Returns false when another instance is running: the files of the
    // command line, if any, have been handed to it, else the user has been told; the program
    // should end without saving anything.
    bool startUp(const Environment& environment, const QStringList& files = {});

    // Opens files as a drop does: two or three fill Select Job as the original, the translated
    // and the reference file, in their order; for one, the user says which of them it is.
    void openFiles(const QStringList& files);
    // As openFiles, once no question or dialog is open.
    void openFilesWhenFree(const QStringList& files);

    // Takes a job's paths as the job dialog's OK does: the original only when it is a file, the
    // other two as given. A job already loaded is read again from them; otherwise the first
    // paint reads it.
    void useJobFiles(const QString& original, const QString& translated, const QString& reference);

    // Commits what is still typed, asks before dropping rows whose write failed, then reads the
    // job's files again into the table and the tree.
    void reloadJob();

    // For a logout or a kill: keeps every row not saved, and what is typed but not committed,
    // in the recovery file, and saves the settings, without writing the translated file or
    // asking anything. The caller then ends the process.
    void endAtOnce();

    bool JobLoaded() const { return m_jobLoaded; }
    bool MoveAfterEnter() const;
    bool FindInTranslation() const;
    // The job's paths as chosen, loaded or not.
    const Job& job() const;
    QString InterfaceLanguageFile() const;
    // Where the interface languages and the user guide are looked for, first wins.
    const QStringList& dataFolders() const { return m_dataFolders; }

    Grid* grid() const { return m_grid; }
    SectionTree* sectionTree() const { return m_tree; }
    JobSession* session() const { return m_session; }
    JobStore* jobStore() const;
    RowEditing* rowEditing() const { return m_editing; }
    ReviewTools* reviewTools() const { return m_review; }
    FindCommand* findCommand() const { return m_find; }
    MemoryTools* memoryTools() const { return m_memoryTools; }
    // The run's translation memory; nullptr when there is none.
    MemoryService* memoryService() const { return m_memory.get(); }

    // Holds the window's drawing still while many of its parts change.
    void freezeDrawing();
    void unfreezeDrawing();
    void setPanesVisible(bool visible);
    // While the job's files are read on another thread: the window paints, says how far the
    // reading has come once it takes long enough to notice, and takes no input.
    void whileReading(int percent);

    // The window's own caption, as designed or as the interface language has it; the title
    // shows it after the translated file's name while a job is loaded.
    QString caption() const;
    void setCaption(const QString& caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void setTabOrders();
    void showTitle();
    // Shows the reference pane while the option is on and the job has a reference.
    void showReferencePane();
    void BuildLanguageMenu();
    void chooseLanguage(int index);
    void showLanguage(const QString& language);
    void showLanguageMarks(const QString& language);
    // The texts of the interface language that are set once, not built at each use.
    void showMessageTexts();
    // The item's check mark follows the option, and choosing the item sets the option.
    void bindToggle(QAction* item, SessionOptions::Option option);
    void showAbout();
    void fitPanes();
    void toggleTreeView();
    // Select Job, filled with the job given.
    void selectJob(const Job& filled);
    // Loads the job as Select Job's OK does, asking first about rows not saved.
    void openJob(const Job& job);
    void openRecentJob(const Job& job);
    void showRecentJobs();
    // Keeps the language chosen for the loaded job's translated file with the recent jobs.
    void keepJobLanguage(const QString& language);
    void showGuide();
    // Reads the job's files into the store, the table and the tree without asking anything.
    void readJobFiles();
    // Puts the list's commands into the File and Edit menus, among the items built there.
    void addCommands(const QList<QMenu*>& menus);
    void runCommand(Command& command);
    void firstPaint();
    // True when the event is the window system's first call to paint the shown window.
    bool isFirstExpose(const QObject* watched, const QEvent* event) const;
    // Writes the options, the job's paths, the bookmark and the placement to the settings file
    // and releases the single-instance lock; once only.
    void saveSettingsAndRelease(bool commitTyping = true);
    void offerRecoveredRows();
    // Asks before rows whose write failed are dropped; true when there are none or the user agrees.
    bool mayDropUnsavedRows(const QString& question);
    // Tells which files could not be used and why, and how to choose others.
    void reportLoadProblems(const QStringList& problems);
    QString readSetting(const QString& key, const QString& defaultValue) const;
    void writeSetting(const QString& key, const QString& value) const;
    double innerWidthTwips() const;

    bool m_jobLoaded = false;
    bool m_firstLoadStarted = false;
    bool m_unloaded = false;
    QStringList m_dataFolders;
    Environment m_environment;
    std::unique_ptr<SingleInstanceGuard> m_instance;

    xSplitter* m_splitter = nullptr;
    xSplitter* m_client = nullptr;
    QTreeView* m_treeView = nullptr;
    QLabel* m_labelPath = nullptr;
    QPlainTextEdit* m_txtOriginal = nullptr;
    QPlainTextEdit* m_txtTrans = nullptr;
    Grid* m_grid = nullptr;
    QLabel* m_statusPanel = nullptr;
    QLabel* m_findings = nullptr;
    ReferencePane* m_reference = nullptr;
    QString m_caption;
    bool m_showingTitle = false;
    SectionTree* m_tree = nullptr;
    JobSession* m_session = nullptr;
    // The one port through which the session, the rules, the loader and the commands reach
    // the window.
    std::unique_ptr<WindowCommandPort> m_port;
    RowEditing* m_editing = nullptr;
    ReviewTools* m_review = nullptr;
    SpellingTools* m_spelling = nullptr;
    FindCommand* m_find = nullptr;
    MemoryTools* m_memoryTools = nullptr;
    std::unique_ptr<MemoryService> m_memory;
    std::vector<std::unique_ptr<Command>> m_commands;

    QAction* m_menTreeView = nullptr;
    QAction* m_menMoveDown = nullptr;
    QAction* m_menSafeMode = nullptr;
    QMenu* m_menLang = nullptr;
    // The captions as built, which the English item gives back.
    QList<std::pair<QString, QString>> m_builtInCaptions;
    QMenu* m_menRecent = nullptr;
    RecentJobs m_recentJobs;
    JobHandoff* m_handoff = nullptr;
    bool m_opening = false; // in Select Job or loading a job it chose
    bool m_loading = false; // reading a job's files, with the window still painting
    bool m_closeAfterLoad = false;
    QElapsedTimer m_reading;
    QList<QAction*> m_menLangList;
};

} // namespace quillby
