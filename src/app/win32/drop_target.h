// DropTarget: the window's OLE drop target. It offers a drop only for the
// shell's list of files (CF_HDROP) and hands the dropped names to a callback,
// in the list's order; the window writes them into its path box as every
// name handed to it (see HandedNames).
#pragma once

#include <windows.h>
#include <ole2.h>

#include <functional>
#include <string>
#include <vector>

namespace zorvanel {

class DropTarget final : public IDropTarget {
 public:
  using FilesDropped = std::function<void(const std::vector<std::wstring>& names)>;
  explicit DropTarget(FilesDropped filesDropped) : filesDropped_(std::move(filesDropped)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

 private:
  ~DropTarget() = default;  // released through Release only

  LONG references_ = 1;
  bool offersFiles_ = false;
  FilesDropped filesDropped_;
};

// The paths in a shell file list, in the list's order. The names arrive as
// UTF-16, so any name the file system holds comes through.
[[nodiscard]] std::vector<std::wstring> DroppedNames(HDROP files);

}  // namespace zorvanel
