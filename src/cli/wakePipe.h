#pragma once
// A pipe the main thread sleeps on: the worker and the signal handler each
// write a byte to it to wake the main thread. Both ends non-blocking.
class wakePipe {
public:
    wakePipe();
    ~wakePipe();
    wakePipe(const wakePipe&) = delete;
    wakePipe& operator=(const wakePipe&) = delete;

    bool isOpen() const { return readEnd >= 0; }
    int readDescriptor() const { return readEnd; }
    int writeDescriptor() const { return writeEnd; }
    // Empties the pipe; the bytes carry no meaning of their own.
    void drain() const;

private:
    int readEnd = -1;
    int writeEnd = -1;
};
