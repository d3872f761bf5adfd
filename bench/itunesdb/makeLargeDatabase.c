/* makeLargeDatabase OUTFILE: writes with libgpod the iTunesDB of a large
 * iPod for the database benchmark: 40,000 tracks with the texts a synced
 * library has (title, artist, album, album artist, genre, composer, file
 * type, location), counts, ratings and dates, and 100 playlists: the
 * library's own, 89 of about 400 tracks each and 10 smart ones. */
#include <gpod/itdb.h>
#include <stdio.h>

enum { trackCount = 40000, playlistCount = 100 };

static Itdb_Track *trackOf(int i) {
    Itdb_Track *t = itdb_track_new();
    t->ipod_path = g_strdup_printf(":iPod_Control:Music:F%02d:TRK%05d.m4a", i % 50, i);
    t->title = g_strdup_printf("A Track With An Ordinary Title %d", i);
    t->artist = g_strdup_printf("Some Artist %d", i / 120);
    t->albumartist = g_strdup_printf("Some Artist %d", i / 120);
    t->album = g_strdup_printf("Some Album %d", i / 12);
    t->genre = g_strdup(i % 3 ? "Rock" : "Jazz");
    t->composer = g_strdup_printf("Some Composer %d", i / 60);
    t->filetype = g_strdup("AAC audio file");
    t->track_nr = i % 12 + 1;
    t->tracks = 12;
    t->year = 1990 + i % 30;
    t->tracklen = 200000 + i;
    t->playcount = (guint32)(i % 7);
    t->rating = (guint32)(i % 6) * ITDB_RATING_STEP;
    t->time_added = 1300000000 + i;
    t->time_played = i % 4 ? 1310000000 + i : 0;
    t->mediatype = 1;
    return t;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: makeLargeDatabase OUTFILE\n");
        return 2;
    }
    Itdb_iTunesDB *db = itdb_new();
    Itdb_Playlist *master = itdb_playlist_new("iPod", FALSE);
    itdb_playlist_set_mpl(master);
    itdb_playlist_add(db, master, -1);
    Itdb_Track **tracks = g_new(Itdb_Track *, trackCount);
    for (int i = 0; i < trackCount; ++i) {
        tracks[i] = trackOf(i);
        itdb_track_add(db, tracks[i], -1);
        itdb_playlist_add_track(master, tracks[i], -1);
    }
    for (int p = 1; p < playlistCount; ++p) {
        gchar *name = g_strdup_printf("Playlist %d", p);
        Itdb_Playlist *pl = itdb_playlist_new(name, p % 10 == 0);
        g_free(name);
        itdb_playlist_add(db, pl, -1);
        for (int i = p; i < trackCount; i += 97) itdb_playlist_add_track(pl, tracks[i], -1);
    }
    g_free(tracks);
    GError *error = NULL;
    if (!itdb_write_file(db, argv[1], &error)) {
        fprintf(stderr, "makeLargeDatabase: %s\n", error ? error->message : "write failed");
        return 1;
    }
    itdb_free(db);
    return 0;
}
