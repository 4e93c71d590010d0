"""The data tools' shared handling of their inputs: a damaged, missing or
unreadable stroke table given with --table or --ext-table ends each generator
with one line naming the file and what is wrong, and status 1; a changed
input file is refused by its SHA-256; install-inputs.sh says what it fetches and why before fetching, and in one
line which package it could not fetch from which registry."""

import contextlib
import http.server
import io
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
TOOLS = HERE.parents[1] / "tools"
sys.path.insert(0, str(TOOLS))
import data_inputs  # noqa: E402
import make_bh_ext  # noqa: E402
import make_facts  # noqa: E402
import make_shapes  # noqa: E402
import make_strokes  # noqa: E402

GOOD_TABLE = b"<--1-->\r\n1 \xd2\xbb\r\n<--/1-->"          # 1 一
GOOD_EXT = "\ufeff<--4-->\r\n45112 𬣙\r\n<--/4-->".encode("utf-8")


class DamagedTableTest(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.dir)

    def write(self, name, raw):
        path = self.dir / name
        path.write_bytes(raw)
        return path

    def run_generator(self, generator, args):
        err = io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
            status = generator.main(args + ["--output", str(self.dir / "out")])
        return status, err.getvalue()

    def test_each_generator_refuses_a_damaged_table_in_one_line(self):
        tables = [
            ("not an entry", b"<--1-->\r\n12 \xd2\xbb\r\nrubbish\r\n<--/1-->", "line 3: not an entry line"),
            ("not GBK", b"<--1-->\r\n12 \xff\xff", "line 2: not a GBK character"),
            ("missing", None, "cannot read"),
            ("a folder", "folder", "cannot read"),
        ]
        for generator in (make_bh_ext, make_facts, make_strokes, make_shapes):
            for label, raw, message in tables:
                with self.subTest(generator=generator.__name__, table=label):
                    if raw is None:
                        path = self.dir / "absent.dat"
                    elif raw == "folder":
                        path = self.dir / "folder"
                        path.mkdir(exist_ok=True)
                    else:
                        path = self.write("BH.dat", raw)
                    status, err = self.run_generator(generator, ["--table", str(path)])
                    self.assertEqual(status, 1)
                    self.assertEqual(len(err.splitlines()), 1, err)
                    self.assertIn(str(path), err)
                    self.assertIn(message, err)

    def test_a_damaged_second_table_is_refused_in_one_line(self):
        table = self.write("BH.dat", GOOD_TABLE)
        cases = [
            ("no byte-order mark", GOOD_EXT[3:], "does not begin with a UTF-8 byte-order mark"),
            ("not UTF-8", GOOD_EXT + b"\r\n12 \xb0", "not UTF-8 at byte"),
            ("not an entry", GOOD_EXT + "\r\n9 𬣙𫐄".encode("utf-8"), "line 4: not an entry line"),
        ]
        for generator in (make_facts, make_strokes, make_shapes):
            for label, raw, message in cases:
                with self.subTest(generator=generator.__name__, ext=label):
                    ext = self.write("BH-ext.dat", raw)
                    status, err = self.run_generator(generator, ["--table", str(table), "--ext-table", str(ext)])
                    self.assertEqual(status, 1)
                    self.assertEqual(len(err.splitlines()), 1, err)
                    self.assertIn(str(ext), err)
                    self.assertIn(message, err)

    def test_good_tables_are_read_as_the_program_reads_them(self):
        table = self.write("BH.dat", GOOD_TABLE)
        ext = self.write("BH-ext.dat", GOOD_EXT)
        self.assertEqual(data_inputs.read_tables(table, ext), [("一", "1", "GB2312"), ("𬣙", "45112", "other")])

    def test_an_input_of_another_version_is_refused(self):
        path = self.write("input", b"not the pinned file")
        with self.assertRaisesRegex(data_inputs.InputError, "is not cnchar-order 3.2.6.*SHA-256"):
            data_inputs.read_input("cnchar", path)
        with self.assertRaisesRegex(data_inputs.InputError, "cannot read cnchar-order"):
            data_inputs.read_input("cnchar", self.dir / "absent")


class _NotFound(http.server.BaseHTTPRequestHandler):
    """A registry that answers every request with 404 (as a mirror without npm's ping does)."""

    def do_GET(self):  # noqa: N802 (the name http.server calls)
        self.send_response(404)
        self.send_header("Content-Type", "application/json")
        self.end_headers()
        self.wfile.write(b'{"error":"Not found"}')

    def log_message(self, *args):
        pass


@unittest.skipUnless(shutil.which("npm"), "npm is not installed")
class InstallInputsTest(unittest.TestCase):
    def run_script(self, registry):
        """install-inputs.sh, copied so that it finds no package installed beside it, with npm at registry."""
        with tempfile.TemporaryDirectory() as folder:
            (Path(folder) / "tools").mkdir()
            script = Path(folder) / "tools/install-inputs.sh"
            shutil.copy(TOOLS / "install-inputs.sh", script)
            env = dict(os.environ, npm_config_registry=registry, npm_config_cache=str(Path(folder) / "cache"))
            return subprocess.run(["bash", str(script)], env=env, capture_output=True, text=True, timeout=120)

    def test_what_is_fetched_is_said_first_and_an_unreachable_registry_in_one_line(self):
        # A closed port: npm's own retries are kept short by the script.
        done = self.run_script("http://127.0.0.1:9/")
        self.assertEqual(done.returncode, 1)
        self.assertIn("fetching with npm from the npm registry http://127.0.0.1:9/", done.stdout)
        self.assertIn("  hanzi-writer-data@2.0.1: stroke outlines and medians (data/strokes.dat)", done.stdout)
        self.assertEqual(len(done.stdout.splitlines()), 9, done.stdout)  # two lines, then one a package (seven)
        lines = done.stderr.splitlines()
        self.assertEqual(len(lines), 1, done.stderr)
        self.assertIn("npm cannot reach the npm registry http://127.0.0.1:9/ to fetch cnchar-order@3.2.6: ", lines[0])
        self.assertIn("ECONNREFUSED", lines[0])

    def test_a_registry_that_answers_but_lacks_the_package_is_named_in_one_line(self):
        server = http.server.HTTPServer(("127.0.0.1", 0), _NotFound)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            registry = f"http://127.0.0.1:{server.server_port}/"
            done = self.run_script(registry)
        finally:
            server.shutdown()
            server.server_close()
        self.assertEqual(done.returncode, 1)
        lines = done.stderr.splitlines()
        self.assertEqual(len(lines), 1, done.stderr)
        self.assertIn(f"cannot fetch cnchar-order@3.2.6 from the npm registry {registry}: 404 Not Found", lines[0])


if __name__ == "__main__":
    unittest.main()
