#pragma once

#include "memory/Suggestion.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QAction;
class QMainWindow;
class QMenu;
class QProgressBar;

namespace quillby {

class CommandHost;
class Grid;
class JobSession;
class MemoryPane;
class MemoryService;
class ReviewTools;
class xSplitter;

// Wires the translation memory to the window: the pane under the translation box with the
// current row's suggestions, looked up after each row change without holding it up;
// Ctrl+1, Ctrl+2 and Ctrl+3, which put a suggestion into the box; File > Import into Memory;
// Options > Show Suggestions; and the one report of a memory that cannot be used.
class MemoryTools : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QMainWindow* window;
        Grid* grid;
        xSplitter* client; // the pane's splitter
        QMenu* fileMenu;
        QMenu* optionsMenu;
    };

    MemoryTools(const Controls& controls, JobSession& session, ReviewTools& review, CommandHost& host);

    // Not owned. appFolder: where the file chooser starts before any pick.
    void setService(MemoryService* service, const QString& appFolder);
    MemoryPane* pane() const { return m_pane; }

    bool paneShown() const;
    void setPaneShown(bool shown);

    // Asks for a pair of files and adds their translations to the memory.
    void importFiles(const QString& appFolder);
    // Puts suggestion number `index` (from 0) into the translation box.
    void useSuggestion(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the pane while it is wanted and the client area leaves the grid room beside it.
    void fitPane(int clientHeight);
    bool paneVisible() const;
    void rowMoved();
    void lookUp();
    void showWas();
    void suggested(int request, const QList<Suggestion>& suggestions);

    Controls m_controls;
    JobSession& m_session;
    ReviewTools& m_review;
    CommandHost& m_host;
    QPointer<MemoryService> m_service;
    MemoryPane* m_pane;
    QAction* m_showPane;
    QAction* m_import;
    QProgressBar* m_progress = nullptr;
    QTimer m_lookUp;
    int m_request = 0;
    int m_row = 0; // the row the pane shows
    QString m_appFolder;
};

} // namespace quillby
