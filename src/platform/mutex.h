// Mutex, MutexLock and CondVar: std::mutex and its companions with the
// thread-safety attributes of platform/thread_annotations.h, so that clang
// can check that every field marked GUARDED_BY(a Mutex) is touched only with
// that Mutex held.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/thread_annotations.h"

namespace zorvanel {

class CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock() ACQUIRE() { mutex_.lock(); }
  void Unlock() RELEASE() { mutex_.unlock(); }

 private:
  friend class CondVar;
  std::mutex mutex_;
};

// Holds a Mutex for its lifetime.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~MutexLock() RELEASE() { mutex_.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

// Waits for a change made under one Mutex.
class CondVar {
 public:
  explicit CondVar(Mutex& mutex) : mutex_(mutex) {}
  CondVar(const CondVar&) = delete;
  CondVar& operator=(const CondVar&) = delete;

  // Called with the Mutex held: gives it up while waiting and holds it again
  // on return, which may come without a signal (check the condition again).
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_.mutex_, std::adopt_lock);
    changed_.wait(lock);
    lock.release();
  }
  void SignalAll() { changed_.notify_all(); }

 private:
  Mutex& mutex_;
  std::condition_variable changed_;
};

}  // namespace zorvanel
