#pragma once

// Hands an owning pointer's slot to a C function's out-parameter, as C++23's
// std::out_ptr does: the owner takes what the function wrote when the full expression
// ends. A slot left null keeps what the owner held, so that when two calls of one
// expression each get an out-parameter, the one that failed keeps its error.
template <typename TOwner>
class TOutPtr {
 public:
  using TPointer = typename TOwner::pointer;

  explicit TOutPtr(TOwner& Owner) : FOwner(Owner) {}
  TOutPtr(const TOutPtr&) = delete;
  TOutPtr& operator=(const TOutPtr&) = delete;
  ~TOutPtr() {
    if (FRaw) FOwner.reset(FRaw);
  }

  operator TPointer*() { return &FRaw; }

 private:
  TOwner& FOwner;
  TPointer FRaw = nullptr;
};

template <typename TOwner>
TOutPtr<TOwner> OutPtr(TOwner& Owner) {
  return TOutPtr<TOwner>(Owner);
}
