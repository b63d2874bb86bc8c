#pragma once

#include <QPointer>
#include <QWidget>

class Navigator;

// One open loading dialog. Closing it closes exactly its own page, wherever
// that page is in the stack, so a page pushed above it meanwhile stays.
// Move-only; the dialog closes when its handle goes, so a dialog can never
// outlive whoever opened it.
class LoadingDialogHandle {
public:
    LoadingDialogHandle() = default;
    LoadingDialogHandle(Navigator *navigator, QWidget *page);
    LoadingDialogHandle(LoadingDialogHandle &&other) noexcept;
    LoadingDialogHandle &operator=(LoadingDialogHandle &&other) noexcept;
    LoadingDialogHandle(const LoadingDialogHandle &) = delete;
    LoadingDialogHandle &operator=(const LoadingDialogHandle &) = delete;
    ~LoadingDialogHandle();

    bool isOpen() const;
    // The dialog's page while it is open.
    QWidget *page() const { return m_page; }
    void close();

private:
    QPointer<Navigator> m_navigator;
    QPointer<QWidget> m_page;
};

// The blocking loading dialog: an overlay page of the navigator whose
// barrier a click does not close, holding a black ring spinner.
class StateDialogs {
public:
    StateDialogs() = delete;

    static constexpr int kBoxSize = 65;
    static constexpr int kSpinnerSize = 60;
    static constexpr qreal kSpinnerLineWidth = 9;
    static constexpr int kSpinnerCycleMs = 1200;

    // Opens the dialog on the navigator that holds `context`; the handle is
    // closed (and the call logged) when there is none.
    [[nodiscard]] static LoadingDialogHandle showLoadingDialog(const QWidget *context);
    static void hideLoadingDialog(LoadingDialogHandle &dialog) { dialog.close(); }
};
