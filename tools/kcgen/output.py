"""The folder a generator writes into, and the record of what it wrote.

The folder is the assets folder, or a scratch folder that the content test compares with
the committed assets. Every file goes through one Output, so that the test knows which
files the generator makes and which folders are wholly its own (a committed file there
that the generator no longer writes is stale)."""
import json
import os

from .scene import json_text


class Output:
    def __init__(self, root):
        self.root = root
        self.files = []
        self.folders = []

    def own(self, *folders):
        """Folders (under the root) that hold only what this generator writes."""
        for f in folders:
            if f not in self.folders:
                self.folders.append(f.rstrip("/"))

    def path(self, rel):
        """The full path of a file to write; each file is written once per run."""
        rel = rel.replace(os.sep, "/")
        if rel in self.files:
            raise ValueError("%s is written twice" % rel)
        self.files.append(rel)
        full = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(full) or ".", exist_ok=True)
        return full

    def text(self, rel, text):
        with open(self.path(rel), "w", encoding="utf-8") as f:
            f.write(text)

    def bytes(self, rel, data):
        with open(self.path(rel), "wb") as f:
            f.write(data)

    def json(self, rel, doc, compact=False):
        self.text(rel, json_text(doc, compact))

    def document(self, rel, doc):
        """A Scene or Prefab (kcgen.scene)."""
        self.json(rel, doc.to_json())

    def mesh(self, rel, mb):
        """A MeshBuilder (kcgen.mesh)."""
        self.text(rel, mb.to_text())

    def picture(self, rel, canvas, alpha=True):
        """A Canvas (kcgen.pictures) as PNG; alpha=False drops the alpha channel."""
        self.bytes(rel, canvas.png_bytes(alpha))

    def manifest(self):
        return {"files": sorted(self.files), "folders": sorted(self.folders)}

    def write_manifest(self, path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(self.manifest(), f, indent=1)
            f.write("\n")
