/* Writes the iTunesDB of a large iPod (see make-ipod) with libgpod, the
 * library real iPod managers write their databases with: one record per
 * line of the manifest (its location and the names the iPod showed),
 * with ratings, play and skip counts and dates, then the master playlist
 * and 99 others (five of them smart, with their rules and the members the
 * iPod last listed) of a hundredth of the library each, overlapping: with
 * 40,000 tracks the file is about 65 MB (libgpod writes each record of a
 * track in about 1.5 KB, each playlist's member twice in 240 bytes).
 * Usage: makeLargeDatabase MANIFEST OUTFILE */
#include <gpod/itdb.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { PLAYLISTS = 100, SMART_EVERY = 20, LINE_MAX_BYTES = 4096 };
/* Members of the playlists but the master, in hundredths of the library. */
enum { MEMBERS_PERCENT = 1 };

enum field { LOCATION, TITLE, ARTIST, ALBUM, ALBUM_ARTIST, GENRE, COMPOSER, FILE_TYPE, TRACK, TRACKS, DISC, DISCS,
             YEAR, COMPILATION, MEDIA_TYPE, SIZE, FIELDS };

static char *copyOf(const char *text) { return *text ? g_strdup(text) : NULL; }

/* Splits line at its tabs in place; false when it has not every field. */
static int splitFields(char *line, char *fields[FIELDS]) {
    line[strcspn(line, "\n")] = 0;
    for (int i = 0; i < FIELDS; ++i) {
        fields[i] = line;
        char *tab = strchr(line, '\t');
        if (i == FIELDS - 1) return tab == NULL;
        if (!tab) return 0;
        *tab = 0;
        line = tab + 1;
    }
    return 0;
}

static Itdb_Track *trackOf(char *fields[FIELDS], guint32 number) {
    Itdb_Track *t = itdb_track_new();
    t->ipod_path = g_strdup(fields[LOCATION]);
    t->title = copyOf(fields[TITLE]);
    t->artist = copyOf(fields[ARTIST]);
    t->album = copyOf(fields[ALBUM]);
    t->albumartist = copyOf(fields[ALBUM_ARTIST]);
    t->genre = copyOf(fields[GENRE]);
    t->composer = copyOf(fields[COMPOSER]);
    t->filetype = copyOf(fields[FILE_TYPE]);
    if (strncmp(fields[ARTIST], "The ", 4) == 0) t->sort_artist = g_strdup_printf("%s, The", fields[ARTIST] + 4);
    t->track_nr = atoi(fields[TRACK]);
    t->tracks = atoi(fields[TRACKS]);
    t->cd_nr = atoi(fields[DISC]);
    t->cds = atoi(fields[DISCS]);
    t->year = atoi(fields[YEAR]);
    t->compilation = (guint8)atoi(fields[COMPILATION]);
    t->mediatype = (guint32)atoi(fields[MEDIA_TYPE]);
    t->size = (guint32)strtoul(fields[SIZE], NULL, 10);
    t->tracklen = 120000 + (gint32)(number % 240) * 1000;
    t->bitrate = 128;
    t->samplerate = 44100;
    t->rating = (number % 6) * ITDB_RATING_STEP;
    t->playcount = number % 37;
    t->skipcount = number % 5;
    t->time_added = (time_t)(1200000000 + number * 600);
    t->time_played = t->playcount ? (time_t)(1300000000 + number * 300) : 0;
    return t;
}

/* The manifest's tracks, in its order. */
static GPtrArray *readTracks(FILE *manifest) {
    char line[LINE_MAX_BYTES];
    GPtrArray *tracks = g_ptr_array_new();
    while (fgets(line, sizeof line, manifest)) {
        char *fields[FIELDS];
        if (!splitFields(line, fields)) {
            fprintf(stderr, "makeLargeDatabase: line %u has not %d fields\n", tracks->len + 1, FIELDS);
            exit(1);
        }
        g_ptr_array_add(tracks, trackOf(fields, tracks->len));
    }
    return tracks;
}

/* Each list is filled from its end: libgpod's own append walks the whole
 * list each time, which 40,000 tracks make quadratic. */
static void addTracks(Itdb_iTunesDB *db, GPtrArray *tracks) {
    for (guint i = tracks->len; i-- > 0;) itdb_track_add(db, g_ptr_array_index(tracks, i), 0);
}

static void addMembers(Itdb_Playlist *pl, GPtrArray *tracks, guint32 playlist) {
    const guint32 count = tracks->len;
    for (guint32 i = count; i-- > 0;) {
        /* A window of the library that moves with the playlist's number,
         * so that the lists overlap as real ones do. */
        const guint32 place = (i + count - (playlist * count / PLAYLISTS) % count) % count;
        if (playlist == 0 || (guint64)place * 100 < (guint64)count * MEMBERS_PERCENT)
            itdb_playlist_add_track(pl, g_ptr_array_index(tracks, i), 0);
    }
}

static void addSmartRule(Itdb_Playlist *spl, guint32 playlist) {
    spl->splpref.checkrules = 1;
    spl->splpref.liveupdate = 1;
    Itdb_SPLRule *rule = itdb_splr_add_new(spl, -1);
    rule->field = ITDB_SPLFIELD_RATING;
    rule->action = ITDB_SPLACTION_IS_GREATER_THAN;
    rule->fromvalue = rule->tovalue = (playlist / SMART_EVERY % 5) * ITDB_RATING_STEP;
    rule->fromunits = rule->tounits = 1;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: makeLargeDatabase MANIFEST OUTFILE\n");
        return 2;
    }
    FILE *manifest = fopen(argv[1], "r");
    if (!manifest) {
        perror(argv[1]);
        return 1;
    }
    Itdb_iTunesDB *db = itdb_new();
    GPtrArray *tracks = readTracks(manifest);
    fclose(manifest);
    if (tracks->len == 0) {
        fprintf(stderr, "makeLargeDatabase: no tracks in %s\n", argv[1]);
        return 1;
    }
    addTracks(db, tracks);

    Itdb_Playlist *master = itdb_playlist_new("IPOD", FALSE);
    itdb_playlist_set_mpl(master);
    itdb_playlist_add(db, master, -1);
    addMembers(master, tracks, 0);
    for (guint32 p = 1; p < PLAYLISTS; ++p) {
        const gboolean smart = p % SMART_EVERY == 0;
        gchar *name = g_strdup_printf(smart ? "Smart Mix %02u" : "Playlist %02u", p);
        Itdb_Playlist *pl = itdb_playlist_new(name, smart);
        g_free(name);
        itdb_playlist_add(db, pl, -1);
        if (smart) addSmartRule(pl, p);
        addMembers(pl, tracks, p);
    }
    g_ptr_array_free(tracks, TRUE);

    GError *error = NULL;
    if (!itdb_write_file(db, argv[2], &error)) {
        fprintf(stderr, "makeLargeDatabase: %s\n", error ? error->message : "write failed");
        return 1;
    }
    itdb_free(db);
    return 0;
}
