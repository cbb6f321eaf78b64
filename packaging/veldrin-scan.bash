# bash completion for veldrin-scan: its options, the encodings' letters, and
# file names where a file goes. Options that take a number or a text of the user's own complete to
# nothing.
_veldrin_scan() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        -n | --min-length | -j | --threads | --find | --help | --version)
            return
            ;;
        -o | --output)
            _filedir
            return
            ;;
        -e | --encoding)
            COMPREPLY=($(compgen -W 's S l b' -- "$cur"))
            return
            ;;
    esac
    $split && return

    # After "--" every word is a file.
    local i
    for ((i = 1; i < cword; i++)); do
        [[ ${words[i]} == -- ]] && { _filedir; return; }
    done

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--min-length= --encoding= --find= --output=
            --print-file-name --threads= --help --version -n -e -o -f -j' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    _filedir
}
complete -F _veldrin_scan veldrin-scan
