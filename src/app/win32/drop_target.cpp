/*
 * Lets the window take files dropped from the shell. DragEnter checks once whether the data offers
 * the shell's file list and keeps the answer in offersFiles_. DragOver answers each move from that
 * flag, and DragLeave or Drop clears it. Drop fetches the list, turns it into UTF-16 paths through
 * DroppedNames, frees the medium and hands the names to the callback. The object counts its own
 * references and deletes itself when the count reaches zero.
 */
#include "app/win32/drop_target.h"

#include <shellapi.h>

namespace zorvanel {
namespace {

FORMATETC FileListFormat() { return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

bool HoldsFileList(IDataObject* data) {
  FORMATETC format = FileListFormat();
  return data != nullptr && data->QueryGetData(&format) == S_OK;
}

// A copy when the source allows it, else whatever it allows.
DWORD ChosenEffect(bool accepted, DWORD allowed) {
  if (!accepted) return DROPEFFECT_NONE;
  // With allowed = MOVE|COPY the answer is COPY; with MOVE alone it is MOVE.
  return (allowed & DROPEFFECT_COPY) != 0 ? DROPEFFECT_COPY : allowed;
}

}  // namespace

std::vector<std::wstring> DroppedNames(HDROP files) {
  // The index 0xFFFFFFFF asks for the number of files rather than a name.
  const UINT count = DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0);
  std::vector<std::wstring> names;
  for (UINT index = 0; index < count; ++index) {
    // The length counts no terminator, so the buffer gets one unit more.
    const UINT length = DragQueryFileW(files, index, nullptr, 0);
    std::vector<wchar_t> path(length + 1, L'\0');
    DragQueryFileW(files, index, path.data(), length + 1);
    names.emplace_back(path.data(), length);
  }
  return names;
}

HRESULT DropTarget::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG DropTarget::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG DropTarget::Release() {
  const LONG left = InterlockedDecrement(&references_);
  // After the delete only the local count is read; no member may be touched.
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT DropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  // Kept because DragOver gets no data object to check.
  offersFiles_ = HoldsFileList(data);
  *effect = ChosenEffect(offersFiles_, *effect);
  return S_OK;
}

HRESULT DropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect = ChosenEffect(offersFiles_, *effect);
  return S_OK;
}

HRESULT DropTarget::DragLeave() {
  offersFiles_ = false;
  return S_OK;
}

HRESULT DropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  // Cleared first, so a drop that fails leaves no stale flag.
  offersFiles_ = false;
  FORMATETC format = FileListFormat();
  STGMEDIUM medium{};
  if (!HoldsFileList(data) || data->GetData(&format, &medium) != S_OK) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  const std::vector<std::wstring> names = DroppedNames(static_cast<HDROP>(medium.hGlobal));
  // The names are already copied into strings, so the medium can go.
  ReleaseStgMedium(&medium);
  *effect = ChosenEffect(true, *effect);
  filesDropped_(names);
  return S_OK;
}

}  // namespace zorvanel
