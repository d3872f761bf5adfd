#pragma once
// The kinds of POSIX handle the program owns. open fails with -1, opendir
// with null. A joinable thread is let go by joining it; a created thread's
// pthread_t is never 0 here (glibc's is the address of its descriptor).
#include <dirent.h>
#include <pthread.h>
#include <unistd.h>

#include "../uniqueHandle.h"

namespace platform {

inline void joinThread(pthread_t thread) { pthread_join(thread, nullptr); }

using fileDescriptor = uniqueHandle<int, ::close, -1>;
using folderStream = uniqueHandle<DIR*, ::closedir>;
using joinableThread = uniqueHandle<pthread_t, joinThread>;

}  // namespace platform
