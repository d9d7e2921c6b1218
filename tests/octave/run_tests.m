% Runs every *.tst file of the test folder in GNU Octave against the built
% toolbox folder and prints "N passed, N failed"; ends with an error (and so
% a non-zero exit status) when a test failed.
%   octave --no-gui --norc run_tests.m TOOLBOX_DIR TESTS_DIR
args = argv();
toolbox = args{1};
tests = args{2};
addpath(toolbox);
addpath(tests);
files = dir(fullfile(tests, '*.tst'));
passed = 0;
failed = 0;
for f = 1:numel(files)
  file = fullfile(tests, files(f).name);
  [n, nmax] = test(file, 'quiet', stdout);
  printf('%-32s %d of %d\n', files(f).name, n, nmax);
  passed = passed + n;
  failed = failed + (nmax - n);
end
printf('%d passed, %d failed\n', passed, failed);
if failed > 0
  error('%d Octave tests failed', failed);
end
