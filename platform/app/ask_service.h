#pragma once
// Every message box, file dialog and modal window of the programs goes through
// the current ask service. The program uses the one that shows real dialogs;
// tests install a scripted one, so that no test waits in a modal loop.
#include <QList>
#include <QString>
#include <optional>

class QDialog;

namespace kelmo {

enum class AskButton { Ok, Yes, No, Cancel };
enum class AskIcon { None, Information, Warning, Question, Error };

struct AskMessage {
    QString caption;
    QString text;
    AskIcon icon = AskIcon::None;
    QList<AskButton> buttons{AskButton::Ok};
    // What Enter answers; none: the first button that accepts.
    std::optional<AskButton> defaultButton = std::nullopt;
};

struct FileDialogRequest {
    QString caption;
    QString folder;
    QString fileName;
    QString filter;        // "Calendar files (*.kcf);;All files (*)"
    QString defaultSuffix; // added when the user types a name without one
    // Off where the caller asks itself about the file it finally writes.
    bool confirmOverwrite = true;
    bool mustExist = true; // an open request takes only a file that exists
};

struct FolderDialogRequest {
    QString caption;
    QString folder; // where browsing starts
};

class AskService {
public:
    virtual ~AskService() = default;

    virtual AskButton message(const AskMessage& message) = 0;
    // Shows a message with only an OK button and goes on at once: the box
    // stays until the user closes it, and holds nothing up meanwhile.
    virtual void notify(const AskMessage& message) = 0;
    // The chosen file, or nullopt when the user cancelled.
    virtual std::optional<QString> openFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFileName(const FileDialogRequest& request) = 0;
    // The chosen existing folder, or nullopt when the user cancelled.
    virtual std::optional<QString> folderName(const FolderDialogRequest& request) = 0;
    // Shows a window modally and returns its result (QDialog::Accepted...).
    virtual int runModal(QDialog& dialog) = 0;

    // The plain message dialog, captioned with the application title.
    void showMessage(const QString& text);
    // The standard error box, captioned with the application title.
    void showError(const QString& text);
    AskButton question(const QString& caption, const QString& text, QList<AskButton> buttons);

    static AskService& current();
    // Installs a service for the life of the scope (tests); the previous one
    // comes back when it ends.
    class Scope {
    public:
        explicit Scope(AskService& service);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        AskService* previous_;
    };

private:
    static AskService*& installed();
};

inline AskService& ask() {
    return AskService::current();
}

} // namespace kelmo
