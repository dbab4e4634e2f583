// Clang's thread-safety attributes, spelled as leveldb spells them: which
// mutex guards a field (GUARDED_BY), which a function needs held (REQUIRES)
// or must not hold (EXCLUDES), and what a lock takes and gives back
// (ACQUIRE, RELEASE). The clang build that scripts/test.sh runs (preset
// threads, -Wthread-safety -Werror) refuses code that touches a guarded
// field without its mutex; other compilers see nothing of them.
#pragma once

#if defined(__clang__)
#define ZORVANEL_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define ZORVANEL_THREAD_ATTRIBUTE(x)
#endif

#ifndef CAPABILITY
#define CAPABILITY(x) ZORVANEL_THREAD_ATTRIBUTE(capability(x))
#endif

#ifndef SCOPED_CAPABILITY
#define SCOPED_CAPABILITY ZORVANEL_THREAD_ATTRIBUTE(scoped_lockable)
#endif

#ifndef GUARDED_BY
#define GUARDED_BY(x) ZORVANEL_THREAD_ATTRIBUTE(guarded_by(x))
#endif

#ifndef PT_GUARDED_BY
#define PT_GUARDED_BY(x) ZORVANEL_THREAD_ATTRIBUTE(pt_guarded_by(x))
#endif

#ifndef REQUIRES
#define REQUIRES(...) ZORVANEL_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#endif

#ifndef EXCLUDES
#define EXCLUDES(...) ZORVANEL_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#endif

#ifndef ACQUIRE
#define ACQUIRE(...) ZORVANEL_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#endif

#ifndef RELEASE
#define RELEASE(...) ZORVANEL_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#endif
