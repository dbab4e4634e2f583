/*
 * Simulates a drag from another program onto a window. Each public function builds one byte block
 * in a clipboard format: CF_HDROP is a DROPFILES header followed by a NUL-separated name list, and
 * CF_TEXT is NUL-ended text. It wraps that block in a one-format data object and passes it to
 * Drag. Drag centres the cursor over the target window and runs DoDragDrop with a drop source that
 * lets go after a few rounds. Drag takes over the data object's single starting reference and
 * releases it once the drag ends.
 */
#include "win32/file_drop.h"

#include <ole2.h>
#include <shlobj.h>

#include <cstring>

namespace zorvanel::ui {
namespace {

// A data object holding one format in one global memory block.
class OneFormatData final : public IDataObject {
 public:
  // The format is fixed at construction: content aspect, index -1 for all of it, no target device,
  // and HGLOBAL as the only medium.
  OneFormatData(CLIPFORMAT format, std::string bytes) : bytes_(std::move(bytes)) {
    format_ = FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  // Deletes itself at zero. The destructor is private, so Release is the only way the object is
  // freed.
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* wanted, STGMEDIUM* medium) override {
    if (QueryGetData(wanted) != S_OK) return DV_E_FORMATETC;
    // Each call hands out a fresh copy of bytes_. With pUnkForRelease null, the receiver owns and
    // frees the HGLOBAL.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes_.size());
    if (memory == nullptr) return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(memory), bytes_.data(), bytes_.size());
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* wanted) override {
    // Only the clipboard format and the HGLOBAL bit are checked; aspect and index in the request
    // are ignored.
    if (wanted == nullptr || wanted->cfFormat != format_.cfFormat || (wanted->tymed & TYMED_HGLOBAL) == 0) {
      return DV_E_FORMATETC;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out != nullptr) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    // Enumerates the single format for reading; asking for DATADIR_SET gives E_NOTIMPL.
    return SHCreateStdEnumFmtEtc(1, &format_, formats);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  ~OneFormatData() = default;
  LONG references_ = 1;
  FORMATETC format_{};
  std::string bytes_;
};

// Keeps dragging for a few rounds, so the target sees the drag enter and
// move, then lets go.
class LetGoSoon final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
      *object = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed because the source lives on Drag's stack and must never delete itself.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
    // The escape and button arguments are ignored, so no mouse button needs to be held. Calls 1 to
    // 3 keep the drag going, and the 4th drops.
    return ++rounds_ < 4 ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  int rounds_ = 0;
};

DWORD Drag(HWND over, OneFormatData* data) {
  RECT area{};
  GetWindowRect(over, &area);
  // The cursor goes to the window's centre, e.g. left 100 and right 300 give x = 200.
  SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  LetGoSoon source;
  DWORD effect = DROPEFFECT_NONE;
  // The HRESULT is not checked. The caller only sees effect, which starts as DROPEFFECT_NONE.
  DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
  // Gives up the reference that new created; the target holds its own if it kept the object.
  data->Release();
  return effect;
}

}  // namespace

DWORD DropFiles(HWND over, const std::vector<std::string>& paths) {
  DROPFILES header{};
  // pFiles is the offset from the block's start to the name list, which follows the header
  // directly.
  header.pFiles = sizeof(header);
  header.fWide = FALSE;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
  // For {"a", "bc"} this gives "a\0bc\0\0" after the header. An empty list leaves a single "\0".
  for (const std::string& path : paths) bytes.append(path).push_back('\0');
  bytes.push_back('\0');
  return Drag(over, new OneFormatData(CF_HDROP, bytes));
}

DWORD DropWideFiles(HWND over, const std::vector<std::wstring>& paths) {
  DROPFILES header{};
  header.pFiles = sizeof(header);
  header.fWide = TRUE;
  std::wstring names;
  for (const std::wstring& path : paths) names.append(path).push_back(L'\0');
  names.push_back(L'\0');
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
  // The byte count is characters times sizeof(wchar_t), which is 2 on Windows.
  bytes.append(reinterpret_cast<const char*>(names.data()), names.size() * sizeof(wchar_t));
  return Drag(over, new OneFormatData(CF_HDROP, bytes));
}

DWORD DropText(HWND over, const std::string& text) {
  // The '\0' is appended to a copy so the CF_TEXT block ends in a terminator.
  return Drag(over, new OneFormatData(CF_TEXT, text + '\0'));
}

}  // namespace zorvanel::ui
