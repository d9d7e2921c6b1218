% Lays out the Octave package tree from the manifest that the build writes
% (build/octave-package/manifest.txt), one tab-separated entry a line:
%   stage   DIR              the package folder to (re)create
%   file    SOURCE  DEST     copied to DEST under the package folder
%   plugin  NAME HELP TESTS  inst/NAME.m: the help text, a demo block made
%                            from its Example section, then the tests
%                            (TESTS is "-" when the plug-in has none)
%   example FILE             copied into inst/
%   test    FILE             inst/tests/NAME-tst, a test file of no plug-in
%
%   octave --no-gui --norc octave_package_stage.m MANIFEST
1;

function text = read_text(file)
  [fid, msg] = fopen(file, 'r');
  if fid < 0
    error('cannot read %s: %s', file, msg);
  end
  text = fread(fid, Inf, '*char')';
  fclose(fid);
end

function write_text(file, text)
  folder = fileparts(file);
  if ~isfolder(folder)
    mkdir(folder);
  end
  [fid, msg] = fopen(file, 'w');
  if fid < 0
    error('cannot write %s: %s', file, msg);
  end
  fwrite(fid, text);
  fclose(fid);
end

% The code of the Example section of a help text (the leading comment block):
% the lines indented under an "Example" heading, up to the first line that
% is not, with their common indentation removed. Empty when there is none.
function code = example_code(help)
  lines = strsplit(help, "\n");
  code = {};
  heading = 0;
  for i = 1:numel(lines)
    line = lines{i};
    if isempty(regexp(line, '^\s*[%#]', 'once'))
      break;   % the help text ends with its first non-comment line
    end
    body = regexprep(line, '^\s*[%#]+', '');
    if heading == 0
      t = regexp(body, '^(\s+)Examples?:?\s*$', 'tokens', 'once');
      if ~isempty(t)
        heading = numel(t{1});
      end
    elseif isempty(strtrim(body))
      code{end+1} = '';
    elseif numel(regexp(body, '^\s*', 'match', 'once')) > heading
      code{end+1} = body;
    else
      break;
    end
  end
  while ~isempty(code) && isempty(code{end})
    code(end) = [];
  end
  if isempty(code)
    return;
  end
  ind = min(cellfun(@(l) numel(regexp(l, '^\s*', 'match', 'once')), code(~cellfun(@isempty, code))));
  code = cellfun(@(l) l(min(ind, numel(l)) + 1:end), code, 'UniformOutput', false);
end

function text = ensure_newline(text)
  if ~isempty(text) && text(end) ~= "\n"
    text(end+1) = "\n";
  end
end

args = argv();
entries = strsplit(read_text(args{1}), "\n");
stage = '';
for k = 1:numel(entries)
  if isempty(entries{k})
    continue;
  end
  f = strsplit(entries{k}, "\t");
  switch f{1}
    case 'stage'
      stage = f{2};
      if isfolder(stage)
        confirm_recursive_rmdir(false, 'local');
        rmdir(stage, 's');
      end
      mkdir(stage);
    case 'file'
      write_text(fullfile(stage, f{3}), read_text(f{2}));
    case 'plugin'
      help = ensure_newline(read_text(f{3}));
      code = example_code(help);
      text = help;
      if ~isempty(code)
        text = [text, "\n%!demo\n", sprintf("%%! %s\n", code{:})];
        text = regexprep(text, '%! \n', "%!\n");
      end
      if ~strcmp(f{4}, '-')
        text = [text, "\n", ensure_newline(read_text(f{4}))];
      end
      write_text(fullfile(stage, 'inst', [f{2}, '.m']), text);
    case 'example'
      [~, name, ext] = fileparts(f{2});
      write_text(fullfile(stage, 'inst', [name, ext]), read_text(f{2}));
    case 'test'
      [~, name] = fileparts(f{2});
      write_text(fullfile(stage, 'inst', 'tests', [name, '-tst']), read_text(f{2}));
    otherwise
      error('manifest %s: unknown entry "%s"', args{1}, f{1});
  end
end
