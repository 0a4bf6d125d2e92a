#pragma once
// The preview's context menu: resize, save under another name or format, copy to the clipboard
// or delete the photo selected in the window's file list. A command that reads the photo loads
// it afresh into a work image of its own.
#include <memory>

namespace velorin {

class THlavni;
class TWindowHost;
class TWorkImage;
struct THlavniUi;

class TSingleImageCommands {
public:
    TSingleImageCommands(THlavni& window, THlavniUi& ui, TWindowHost& host);

    // Resized with the window's settings (its metadata kept whatever the options say), saved
    // where the user chooses; the outcome is logged and shown in a box.
    void Resize();
    void SaveAs();
    void CopyToClipboard();
    // After the user's Yes; the list then selects the neighbour.
    void Delete();

private:
    std::unique_ptr<TWorkImage> LoadSelected();

    THlavni& window_;
    THlavniUi& ui_;
    TWindowHost& host_;
};

}  // namespace velorin
