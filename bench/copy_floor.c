/* The least that any converter from this markup to RTF must do, timed beside the real one:
 * read the whole input with one read, copy every byte once into an output buffer, writing
 * "\", "{", "}" and the bytes 0x80 to 0xFF as "\'hh", and write the result with one write.
 *
 *   copy_floor INPUT OUTPUT
 *
 * Built with -O2 by bench/run.py. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static int fail(const char *what, const char *name) {
    perror(name ? name : what);
    return 1;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: copy_floor INPUT OUTPUT\n");
        return 4;
    }
    int in = open(argv[1], O_RDONLY);
    if (in < 0) return fail("open", argv[1]);
    struct stat st;
    if (fstat(in, &st) != 0) return fail("fstat", argv[1]);
    size_t size = (size_t)st.st_size;
    unsigned char *text = malloc(size + 1);
    unsigned char *rtf = malloc(4 * size + 1);   /* every byte may become four */
    if (!text || !rtf) return fail("malloc", NULL);
    ssize_t got = read(in, text, size);
    if (got < 0 || (size_t)got != size) return fail("read", argv[1]);
    close(in);

    static const char hex[] = "0123456789ABCDEF";
    unsigned char *o = rtf;
    for (size_t i = 0; i < size; i++) {
        unsigned char c = text[i];
        if (c >= 0x80 || c == '\\' || c == '{' || c == '}') {
            o[0] = '\\';
            o[1] = '\'';
            o[2] = (unsigned char)hex[c >> 4];
            o[3] = (unsigned char)hex[c & 15];
            o += 4;
        } else {
            *o++ = c;
        }
    }

    int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) return fail("open", argv[2]);
    size_t length = (size_t)(o - rtf);
    ssize_t put = write(out, rtf, length);
    if (put < 0 || (size_t)put != length) return fail("write", argv[2]);
    if (close(out) != 0) return fail("close", argv[2]);
    free(text);
    free(rtf);
    return 0;
}
