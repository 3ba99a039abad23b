// A Tiled extension for the terrain brush test: a tileset format that
// writes, as JSON, every Wang set of the tileset as Tiled has read it (its
// name, type, colours and the eight values of every tile that has any).
tiled.registerTilesetFormat("wangdump", {
    name: "Wang sets as Tiled reads them",
    extension: "json",
    write: function(tileset, fileName) {
        var sets = [];
        for (var s = 0; s < tileset.wangSets.length; ++s) {
            var set = tileset.wangSets[s];
            var tiles = {};
            for (var i = 0; i < tileset.tileCount; ++i) {
                var id = set.wangId(tileset.tile(i));
                if (id.some(function(value) { return value != 0; })) tiles[i] = id;
            }
            sets.push({name: set.name, type: set.type, colors: set.colorCount, tiles: tiles});
        }
        var file = new TextFile(fileName, TextFile.WriteOnly);
        file.write(JSON.stringify(sets));
        file.commit();
    }
});
