% Called by pkg install once the files are in place. Octave reads the help
% of a MEX file (and its tests and demos) from NAME.m beside NAME.mex, but
% pkg puts every .m file into the package folder and every .mex into the
% architecture folder, so each help file is moved to its plug-in.
function post_install(desc)
  arch = fullfile(desc.archprefix, [__octave_config_info__('canonical_host_type'), '-', ...
                                    __octave_config_info__('api_version')]);
  mex = dir(fullfile(arch, '*.mex'));
  for k = 1:numel(mex)
    [~, name] = fileparts(mex(k).name);
    help = fullfile(desc.dir, [name, '.m']);
    if exist(help, 'file')
      [ok, msg] = movefile(help, arch);
      if ~ok
        error('vesk: cannot move %s beside its plug-in: %s', help, msg);
      end
    end
  end
end
